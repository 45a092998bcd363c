#pragma once

#include "app/ClassNames.h"
#include "app/Environment.h"

#include <QString>
#include <QStringList>

// How a compiled program becomes a jar: the manifests, the jar tool's arguments and the echo
// of the command that the pupil sees.
namespace JarRules {

inline constexpr char kManifestFolder[] = "META-INF";
inline constexpr char kManifestFile[] = "MANIFEST.MF";
inline constexpr char kJarManifestFile[] = "MYMANIFEST.MF";
// The Jar+ list kept beside the program, one entry a line.
inline constexpr char kExtraFilesFile[] = "file_dir.ini";
// Anonymous classes Main$1 ... Main$10 are packed with a program that has no package.
inline constexpr int kAnonymousClassLimit = 10;

// "app" for the package app.demo.util: the jar tool packs that folder with all below it.
QString TopPackageFolder(const QString& packageName);

// META-INF/MANIFEST.MF, for the pupil's own use.
QStringList ManifestLines(const QString& mainClass);
// MYMANIFEST.MF, the one the jar tool is given; it ends in an empty line.
QStringList JarManifestLines(const QString& mainClass);

struct JarInvocation {
    QString program;
    QStringList arguments;
    QString echo; // the text shown in the message pane
};

// The jar command for the program. Without a package the class files are looked for in
// folder (the program's folder) now: the main class and Main$1 ... Main$10 one name after the
// other, then every other class file of the program that sourceText declares (named nested,
// further anonymous and local classes, the other top-level types). The extra entries are
// packed unchanged and appended to the echo without separators.
JarInvocation BuildJarInvocation(const Environment& env, const ProgramNames& names,
                                 const QStringList& extraEntries, const QString& folder,
                                 const QString& sourceText);

} // namespace JarRules
