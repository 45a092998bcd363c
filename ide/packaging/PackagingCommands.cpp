#include "packaging/PackagingCommands.h"

#include "app/ClassNames.h"
#include "app/CommandError.h"
#include "app/Environment.h"
#include "app/Paths.h"
#include "app/TextFiles.h"
#include "app/UserFiles.h"
#include "commands/CommandContext.h"
#include "commands/CommandMap.h"
#include "commands/Dialogs.h"
#include "commands/SourceSaving.h"
#include "editor/JavaEditor.h"
#include "packaging/JarExtraWindow.h"
#include "packaging/JarRules.h"
#include "packaging/LauncherDeployment.h"
#include "packaging/PackagingTexts.h"
#include "run/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPlainTextEdit>

namespace PackagingCommands {

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Moves into the program's folder, so that what follows lands beside the source. A text
// never saved has no folder and leaves the working folder where it is.
void enterProgramFolder(const EditingState& editing) {
    const QString folder = Paths::folderOf(editing.ActiveFile);
    if (!folder.isEmpty())
        Paths::enterFolder(folder);
}

// The names from the file name and the editor's current text, saved or not.
ProgramNames deriveNames(CommandContext& c) {
    EditingState& editing = c.session.editing;
    const ProgramNames names =
        DeriveProgramNames(editing.ActiveFile, QString::fromUtf8(c.editor.bytes()));
    editing.ActiveFileName = names.ActiveFileName;
    editing.PackageName = names.PackageName;
    return names;
}

void createManifest(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    enterProgramFolder(c.session.editing);
    const ProgramNames names = deriveNames(c);
    // A folder that cannot be made shows as the folder that cannot be entered.
    QDir().mkdir(JarRules::kManifestFolder);
    Paths::enterFolder(JarRules::kManifestFolder);
    TextFiles::writeLines(JarRules::kManifestFile, JarRules::ManifestLines(names.RunTarget()));
}

// The "Jar+" window is made when first needed: most runs never build a jar, and it has no
// place at start-up. Once made it lives, and keeps its list, for the whole run.
JarExtraWindow& extraFilesWindow(CommandMap& commands, CommandContext& c) {
    if (auto* made = c.window.findChild<JarExtraWindow*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    return *new JarExtraWindow(commands, c.dialogs, c.session.editing, &c.window);
}

void buildJar(CommandMap& commands, CommandContext& c) {
    if (c.editor.bytes().isEmpty() || c.session.env.PlatformTag != QLatin1String("linux"))
        return;
    JarExtraWindow& extraFiles = extraFilesWindow(commands, c);
    EditingState& editing = c.session.editing;
    enterProgramFolder(editing);
    editing.ActiveFileName = Paths::fileNameOf(editing.ActiveFile);
    extraFiles.reloadFrom(JarRules::kExtraFilesFile);
    if (!SourceSaving::Save(c))
        return;
    const ProgramNames names = deriveNames(c);
    TextFiles::writeLines(JarRules::kJarManifestFile,
                          JarRules::JarManifestLines(names.RunTarget()));
    const JarRules::JarInvocation jar =
        JarRules::BuildJarInvocation(c.session.env, names, extraFiles.entries(),
                                     QDir::currentPath(), QString::fromUtf8(c.editor.bytes()));
    c.messages.setPlainText(jar.echo);
    // The jar tool runs in a terminal window of its own, beside the editor; what it says is
    // for the pupil to read there.
    c.processes.jarTool.setProgram(jar.program, jar.arguments);
    c.processes.jarTool.start();
}

void writeLauncherSettings(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    enterProgramFolder(c.session.editing);
    const ProgramNames names = deriveNames(c);
    TextFiles::writeLines(
        LauncherDeployment::kSettingsFile,
        LauncherDeployment::LauncherSettingsLines(c.session.env.JdkDir, names.RunTarget()));
}

void copyLauncher(CommandContext& c) {
    if (c.editor.bytes().isEmpty())
        return;
    const QString folder = Paths::folderOf(c.session.editing.ActiveFile);
    // A text never saved has no program folder; the copy would land in the root folder.
    if (folder.isEmpty())
        return;
    const QString target = folder + "/" + text(LauncherDeployment::kDeployedLauncher);
    try {
        // rwxr-xr-x rather than world-writable: nobody else may change what the pupil starts.
        TextFiles::writeBytes(
            target, TextFiles::readBytes(c.session.env.IdeDir + LauncherDeployment::kLauncherFile),
            TextFiles::Mode::Executable);
    } catch (const CommandError&) {
        // A copy that fails is not the pupil's concern here: the launcher then simply is not
        // there to start.
    }
    Paths::enterFolder(folder);
}

// A system install has its menu entry from the package; a file of that name among the
// user's applications would hide it and outlive the package, so the pupil gets a desktop
// icon of its own name instead, if they want one.
void writeDesktopIcon(CommandContext& c) {
    if (!c.dialogs.ask(text(PackagingTexts::kAlreadyInMenu), text(PackagingTexts::kPutIcon),
                       text(PackagingTexts::kNoIcon)))
        return;
    const QString icon = UserFiles::DesktopEntryPath(c.session.env);
    if (QFileInfo::exists(icon)) {
        c.messages.setPlainText(text(PackagingTexts::kIconThere).arg(icon));
        return;
    }
    // Executable: file managers start only a desktop file its owner marked so.
    TextFiles::writeLines(icon, LauncherDeployment::DesktopIconLines(c.session.env.IdeDir),
                          TextFiles::Mode::Executable);
    c.messages.setPlainText(text(PackagingTexts::kIconPut).arg(icon));
}

void writeDesktopEntry(CommandContext& c) {
    const QString ideDir = c.session.env.IdeDir;
    c.messages.clear();
    if (!UserFiles::IsPortable(c.session.env)) {
        writeDesktopIcon(c);
        return;
    }
    if (QFileInfo::exists(UserFiles::DesktopEntryPath(c.session.env)))
        return;
    Paths::enterFolder(ideDir);
    TextFiles::writeLines(LauncherDeployment::kDesktopEntryFile,
                          LauncherDeployment::DesktopEntryLines(ideDir));
}

} // namespace

void bind(CommandMap& commands, CommandContext& context) {
    CommandContext* c = &context;
    CommandMap* map = &commands;
    commands.bind("cmd.jar_extra_files", [map, c] { extraFilesWindow(*map, *c).exec(); });
    commands.bind("cmd.create_manifest", [c] { createManifest(*c); });
    commands.bind("cmd.build_jar", [map, c] { buildJar(*map, *c); });
    commands.bind("cmd.write_launcher_settings", [c] { writeLauncherSettings(*c); });
    commands.bind("cmd.copy_launcher", [c] { copyLauncher(*c); });
    commands.bind("cmd.desktop_entry", [c] { writeDesktopEntry(*c); });
}

} // namespace PackagingCommands
