/*
 * Turns the program's names, its source text and the Jar+ entries into manifest lines and a jar
 * command. The caller writes the manifest and starts the tool; the arguments are what runs, while
 * the echo is a shorter text for the pupil.
 */
#include "packaging/JarRules.h"

#include "app/ProgramClassFiles.h"

#include <QFileInfo>

namespace JarRules {

QString TopPackageFolder(const QString& packageName) {
    return packageName.section('.', 0, 0);
}

QStringList ManifestLines(const QString& mainClass) {
    return {QStringLiteral("Manifest-Version: 1.0"), QStringLiteral("main-class: ") + mainClass};
}

// The empty last entry puts a line break after main-class, because the jar tool can ignore a last
// manifest line that has none.
QStringList JarManifestLines(const QString& mainClass) {
    return {QStringLiteral("main-class: ") + mainClass, QString()};
}

JarInvocation BuildJarInvocation(const Environment& env, const ProgramNames& names,
                                 const QStringList& extraEntries, const QString& folder,
                                 const QString& sourceText) {
    JarInvocation jar;
    jar.program = env.toolPath(QStringLiteral("jar"));
    const QString jarName = names.MainClassName + ".jar";
    // The letters f and m fix the order of the next two arguments: jar name first, manifest
    // second.
    jar.arguments = QStringList{QStringLiteral("-cvfm"), jarName, kJarManifestFile};
    jar.echo = jar.program + " -cvfm " + jarName + " " + kJarManifestFile + " ";
    if (!names.PackageName.isEmpty()) {
        const QString top = TopPackageFolder(names.PackageName);
        jar.arguments << top;
        jar.echo += top;
    } else {
        // Serves twice: as the candidates looked for on disk, and below as the filter that keeps a
        // class from being packed twice.
        QStringList classFiles{names.MainClassName + ".class"};
        for (int i = 1; i <= kAnonymousClassLimit; ++i)
            classFiles << names.MainClassName + "$" + QString::number(i) + ".class";
        // Names are tested in folder but passed bare, so the tool has to run there. With only
        // Main.class and Main$1.class present, two of the eleven candidates are added.
        for (const QString& classFile : classFiles)
            if (QFileInfo::exists(folder + "/" + classFile))
                jar.arguments << classFile;
        // A record, an enum, a named nested class or a second class of the file is a class
        // file of its own, and the jar cannot run without it.
        for (const QString& classFile : ProgramClassFiles::Existing(
                 folder, names.MainClassName, ProgramClassFiles::TopLevelTypes(sourceText)))
            if (!classFiles.contains(classFile))
                jar.arguments << classFile;
        jar.echo += QStringLiteral("*.class ");
    }
    for (const QString& entry : extraEntries) {
        jar.arguments << entry;
        jar.echo += entry;
    }
    return jar;
}

} // namespace JarRules
