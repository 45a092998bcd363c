// A system install's pupil keeps only what they changed; the administrator's later changes
// reach everything else.
#include "app/PupilValues.h"
#include "EnvironmentGuard.h"
#include "TempIdeFolder.h"
#include "app/Startup.h"
#include "app/UserFiles.h"

#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// A program folder (a system install unless told otherwise), the administrator's folder and
// the user's, all throw-away.
struct Lab {
    // The members, guards included, are built before this body runs, so the guards exist before
    // the variables change. The variables belong to the whole process: when a test makes a second
    // Lab, the first one's folders are no longer the ones in force, so finish with one Lab before
    // making the next.
    explicit Lab(bool systemInstall = true) {
        if (systemInstall)
            ide.write(UserFiles::kSystemInstallMark, "");
        ide.write("key_java.ini", "shipped\n");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", admin.path().toLocal8Bit());
        qputenv("HOME", config.path().toLocal8Bit());
        env.IdeExePath = ide.exePath();
        env.IdeDir = ide.path() + "/";
    }
    void administrator(const char* name, const QByteArray& bytes) const {
        admin.write(QStringLiteral("ombrel-mini/") + name, bytes);
    }
    // The path of a pupil's file, which may not exist; most checks ask exactly that.
    QString own(const QString& name) const { return config.file("ombrel-mini/" + name); }
    // Asks anew on each call, so a test can change a file and compare the values before and after.
    PupilValues::JdkValues inForce() const { return PupilValues::InForce(env); }

    VariableGuard configHome{"XDG_CONFIG_HOME"}, configDirs{"XDG_CONFIG_DIRS"}, home{"HOME"};
    TempIdeFolder ide, config, admin;
    Environment env;
};

TEST(PupilValuesTest, AChangedAdministratorsJdkReachesAPupilWhoSavedOnlyTheTerminal) {
    Lab lab;
    lab.administrator("jdk.ini", "/usr/lib/jvm/java-17\n\n");
    // The folder equals the administrator's and is not stored; "xterm" differs from the
    // administrator's empty second line and is.
    PupilValues::SaveJdk(lab.env, "/usr/lib/jvm/java-17", "xterm");
    EXPECT_FALSE(QFileInfo::exists(lab.own("jdk.ini"))) << "a whole jdk.ini hides later changes";
    // In the INI file "jdk.ini" is the group and "terminal" the key. A single key shows that the
    // folder was not stored with it.
    const QSettings own(lab.own("ombrel-mini.conf"), QSettings::IniFormat);
    EXPECT_EQ(own.allKeys(), QStringList{"jdk.ini/terminal"});

    lab.administrator("jdk.ini", "/usr/lib/jvm/temurin-25\nkonsole\n");
    EXPECT_EQ(lab.inForce().jdk, "/usr/lib/jvm/temurin-25");
    EXPECT_EQ(lab.inForce().terminal, "xterm");

    // Choosing the administrator's terminal again drops the pupil's own: it follows again.
    PupilValues::SaveJdk(lab.env, "/usr/lib/jvm/temurin-25", "konsole");
    // Had "konsole" been stored as the pupil's own, it would hide this change.
    lab.administrator("jdk.ini", "/usr/lib/jvm/temurin-25\nmate-terminal\n");
    EXPECT_EQ(lab.inForce().terminal, "mate-terminal");
    // The system's JDK chosen against the administrator's is a value of its own.
    PupilValues::SaveJdk(lab.env, "", "mate-terminal");
    // An empty folder has to be stored as a value; taken for "nothing chosen", it would give
    // temurin-25 here.
    EXPECT_EQ(lab.inForce().jdk, "");
}

TEST(PupilValuesTest, AnOldWholeJdkIniIsReadAsBeforeUntilTheNextSave) {
    Lab lab;
    lab.administrator("jdk.ini", "/admin/jdk\nxterm\n");
    // The folder differs from the administrator's and the terminal is the same, so the save below
    // must treat the two lines differently.
    lab.config.write("ombrel-mini/jdk.ini", "/pupil/jdk\nxterm\n");
    EXPECT_EQ(lab.inForce().jdk, "/pupil/jdk");
    EXPECT_EQ(lab.inForce().terminal, "xterm");
    // Saving the very values in force still converts the file: /pupil/jdk becomes the pupil's own,
    // xterm is dropped as the administrator's, and the whole jdk.ini goes.
    PupilValues::SaveJdk(lab.env, "/pupil/jdk", "xterm");
    EXPECT_FALSE(QFileInfo::exists(lab.own("jdk.ini")));
    lab.administrator("jdk.ini", "/admin/jdk\nkonsole\n");
    EXPECT_EQ(lab.inForce().jdk, "/pupil/jdk");   // the pupil's own choice
    EXPECT_EQ(lab.inForce().terminal, "konsole"); // the pupil had the administrator's
}

TEST(PupilValuesTest, AFixedValueIsTheAdministratorsWhateverThePupilSaved) {
    const struct {
        const char* policy;
        bool jdkFixed, terminalFixed;
    } cases[] = {{"jdk = fixed\n", true, false},
                 {"terminal = fixed\n", false, true},
                 {"jdk = fixed\nterminal = Fixed\n", true, true},
                 {"jdk = free\n", false, false}};
    // Each row gets a new Lab, so nothing saved under one policy reaches the next. The third row
    // shows that "Fixed" counts like "fixed", the fourth that another word fixes nothing.
    for (const auto& c : cases) {
        Lab lab;
        lab.administrator("jdk.ini", "/admin/jdk\nxterm\n");
        // Both lines differ from the administrator's, so the value in force shows which file it
        // came from.
        lab.config.write("ombrel-mini/jdk.ini", "/old/jdk\nkonsole\n");
        lab.administrator("policy.ini", c.policy);
        const PupilValues::Policy policy = PupilValues::ReadPolicy(lab.env);
        EXPECT_EQ(policy.jdkFixed, c.jdkFixed) << c.policy;
        EXPECT_EQ(policy.terminalFixed, c.terminalFixed) << c.policy;
        // The path is filled in for each row, even the one that fixes nothing.
        EXPECT_EQ(policy.file, lab.admin.file("ombrel-mini/policy.ini"));
        EXPECT_EQ(lab.inForce().jdk, c.jdkFixed ? "/admin/jdk" : "/old/jdk") << c.policy;
        EXPECT_EQ(lab.inForce().terminal, c.terminalFixed ? "xterm" : "konsole") << c.policy;
        // Both values differ from the administrator's, so a key missing below can only be due to
        // the policy, not to equality.
        PupilValues::SaveJdk(lab.env, "/mine", "gnome-terminal");
        const QSettings own(lab.own("ombrel-mini.conf"), QSettings::IniFormat);
        EXPECT_EQ(own.contains("jdk.ini/folder"), !c.jdkFixed) << c.policy;
        EXPECT_EQ(own.contains("jdk.ini/terminal"), !c.terminalFixed) << c.policy;
    }
    // A pupil's own policy.ini fixes nothing, nor does one in a portable folder.
    Lab pupils;
    pupils.config.write("ombrel-mini/policy.ini", "jdk = fixed\n");
    EXPECT_FALSE(PupilValues::ReadPolicy(pupils.env).jdkFixed);
    // Made only after the checks on pupils, because it points the same variables at its own
    // folders.
    Lab portable(false);
    portable.administrator("policy.ini", "jdk = fixed\n");
    EXPECT_FALSE(PupilValues::ReadPolicy(portable.env).jdkFixed);
}

TEST(PupilValuesTest, APortableFolderKeepsItsWholeFilesBesideTheExecutable) {
    Lab lab(false);
    lab.administrator("jdk.ini", "/admin/jdk\nxterm\n");
    lab.administrator("key_java.ini", "admin\n");
    // These equal the administrator's values, which a system install would not store; here they
    // are written out in full.
    PupilValues::SaveJdk(lab.env, "/admin/jdk", "xterm");
    EXPECT_EQ(lab.ide.read("jdk.ini"), "/admin/jdk\nxterm\n");
    PupilValues::SaveWords(lab.env, {"shipped", "mine"});
    EXPECT_EQ(lab.ide.read("key_java.ini"), "shipped\nmine\n");
    // The administrator's word "admin" is absent: in a portable folder the list beside the
    // executable is the whole list.
    EXPECT_EQ(PupilValues::ReadWords(lab.env).words, (QStringList{"shipped", "mine"}));
    EXPECT_FALSE(QFileInfo::exists(lab.config.file("ombrel-mini/key_java.changes")));
}

TEST(PupilValuesTest, TheWordListIsTheAdministratorsPlusAdditionsMinusDeletions) {
    // A change is a sign followed by the word, so a bare "+" adds an empty entry. Words are
    // counted, not just looked up: from a, a, b to a, b gives one "-a", and applying it takes out
    // one a and leaves the other.
    const struct {
        const char* name;
        QStringList base, entries, changes;
    } cases[] = {
        {"nothing changed", {"a", "b"}, {"a", "b"}, {}},
        {"added", {"a"}, {"a", "x", "y"}, {"+x", "+y"}},
        {"deleted", {"a", "b", "c"}, {"a", "c"}, {"-b"}},
        {"sorted only", {"b", "a"}, {"a", "b"}, {}},
        {"one of two equal words deleted", {"a", "a", "b"}, {"a", "b"}, {"-a"}},
        {"an equal word added", {"a"}, {"a", "a"}, {"+a"}},
        {"an empty entry added", {"a"}, {"a", ""}, {"+"}},
        {"both", {"a", "b"}, {"b", "c"}, {"-a", "+c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PupilValues::WordChanges(c.base, c.entries), c.changes) << c.name;
        QStringList merged = PupilValues::ApplyWordChanges(c.base, c.changes);
        QStringList entries = c.entries;
        // Order is not kept as a change: with base b, a and entries a, b there are no changes, and
        // applying none gives b, a again. So both sides are sorted before comparing.
        merged.sort();
        entries.sort();
        EXPECT_EQ(merged, entries) << c.name;
    }

    Lab lab;
    lab.administrator("key_java.ini", "for\nwhile\nSystem.out.println\n");
    PupilValues::SaveWords(lab.env, {"for", "System.out.println", "мойМетод"});
    // Deletions come before additions, one to a line, in UTF-8.
    EXPECT_EQ(lab.config.read("ombrel-mini/key_java.changes"), "-while\n+мойМетод\n");
    // The administrator's new word reaches the pupil; the pupil's deletion and addition stay.
    lab.administrator("key_java.ini", "for\nwhile\nSystem.out.println\nScanner\n");
    // The administrator's remaining words keep their order, and the pupil's additions follow at
    // the end.
    EXPECT_EQ(PupilValues::ReadWords(lab.env).words,
              (QStringList{"for", "System.out.println", "Scanner", "мойМетод"}));
    // The start-up reader must go through the same merging, or the editor would open with other
    // words than the ones saved.
    const auto read = ReadKeywordFile(lab.env);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->words, PupilValues::ReadWords(lab.env).words);

    // An old whole list of the pupil's is read as before, and becomes changes when saved.
    Lab old;
    old.administrator("key_java.ini", "for\nwhile\n");
    old.config.write("ombrel-mini/key_java.ini", "for\nмой\n");
    EXPECT_EQ(PupilValues::ReadWords(old.env).words, (QStringList{"for", "мой"}));
    // The argument is read before SaveWords runs, while the old whole list is still there. Against
    // for, while it differs by one word gone and one added.
    PupilValues::SaveWords(old.env, PupilValues::ReadWords(old.env).words);
    EXPECT_FALSE(QFileInfo::exists(old.own("key_java.ini")));
    EXPECT_EQ(old.config.read("ombrel-mini/key_java.changes"), "-while\n+мой\n");
    EXPECT_EQ(PupilValues::ReadWords(old.env).words, (QStringList{"for", "мой"}));
}

} // namespace
