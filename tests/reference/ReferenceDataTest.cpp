/*
 * Checks the shipped reference against itself and against installed JDKs. MemberLines flattens the
 * whole book into text lines; one test uses just its count, another pipes the lines into a small
 * Java program that must print nothing. The remaining tests look at each file's structure and at
 * lookups of common calls. Each test makes its own book, without a folder argument.
 */
#include "ModernJava.h"
#include "reference/ReferenceBook.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The reference as the editor has it in its resources: every file reads without a fault, it
// holds enough entries, and every class and member it describes exists in the JDK.
namespace {

// One line per entry for ReferenceMembers.java: class, kind, name, parameter types.
QByteArray MemberLines(ReferenceBook& book, int& entries) {
    // The count is reset here and grows per entry only; the lines added for "also" classes are not
    // counted.
    QByteArray lines;
    entries = 0;
    for (const QString& owner : book.classes()) {
        const ReferenceFile* file = book.file(owner);
        for (const ReferenceEntry& e : file->entries) {
            ++entries;
            // Whatever is not a class, field or catch-all entry goes out as "method".
            const char* kind = e.kind == ReferenceEntry::Kind::Class         ? "class"
                               : e.kind == ReferenceEntry::Kind::Field       ? "field"
                               : e.kind == ReferenceEntry::Kind::AnyOverload ? "overloads"
                                                                             : "method";
            // Four fields, so three tabs in each line even when some are empty: parameters int and
            // int become "int,int", and a member without any ends in a tab.
            lines +=
                (QStringList{owner, QString::fromLatin1(kind), e.name, e.params.join(',')}.join(
                     '\t') +
                 '\n')
                    .toUtf8();
        }
        // Classes named by "also" are sent as class lines too, so a misspelt one is caught by the
        // JDK check.
        for (const QString& also : file->also)
            lines += (QStringList{also, "class", QString(), QString()}.join('\t') + '\n').toUtf8();
    }
    return lines;
}

TEST(ReferenceData, EveryFileReadsWithoutFault) {
    ReferenceBook book;
    const QStringList classes = book.classes();
    // Without a minimum, an empty book would pass the loop below without checking anything.
    ASSERT_GE(classes.size(), 40);
    for (const QString& owner : classes) {
        const ReferenceFile* file = book.file(owner);
        ASSERT_NE(file, nullptr) << owner.toStdString();
        EXPECT_TRUE(file->errors.isEmpty())
            << owner.toStdString() << ": " << file->errors.join("; ").toStdString();
        const int classEntries =
            int(std::count_if(file->entries.begin(), file->entries.end(),
                              [](const auto& e) { return e.kind == ReferenceEntry::Kind::Class; }));
        // Fails for a missing @class entry as well as for a second one.
        EXPECT_EQ(classEntries, 1) << owner.toStdString() << " needs exactly one @class entry";
        // A lookup goes on to these classes, so each needs a file of its own in the book.
        for (const QString& also : file->also)
            EXPECT_TRUE(classes.contains(also))
                << owner.toStdString() << " names " << also.toStdString() << ", which has no file";
    }
}

TEST(ReferenceData, HoldsAtLeastFourHundredEntries) {
    ReferenceBook book;
    int entries = 0;
    // The lines are dropped; only the count matters here.
    MemberLines(book, entries);
    EXPECT_GE(entries, 400);
}

TEST(ReferenceData, EveryEntryExistsInTheJdk) {
    ReferenceBook book;
    int entries = 0;
    const QByteArray lines = MemberLines(book, entries);
    for (const ModernJdk& jdk : ModernJdks()) {
        // An absent JDK is reported and passed over, not failed, so how much is compared depends
        // on the machine.
        if (!jdk.installed()) {
            std::cout << "JDK " << jdk.name << " is not installed at " << jdk.home << "\n";
            continue;
        }
        SCOPED_TRACE(jdk.name);
        // A fresh folder for each JDK, so that its java runs only what its own javac compiled; an
        // older JVM rejects class files made for a newer one.
        QTemporaryDir classes;
        QProcess javac;
        javac.start(jdk.tool("javac"), {"-d", classes.path(), OMBREL_REFERENCE_MEMBERS});
        // Waits up to two minutes; the exit code means something only once the process has ended.
        ASSERT_TRUE(javac.waitForFinished(120000));
        ASSERT_EQ(javac.exitCode(), 0) << javac.readAllStandardError().toStdString();
        QProcess java;
        java.start(jdk.tool("java"), {"-cp", classes.path(), "ReferenceMembers"});
        java.write(lines);
        // Signals the end of input after the pending lines are written; a program reading to the
        // end would otherwise wait until the timeout.
        java.closeWriteChannel();
        ASSERT_TRUE(java.waitForFinished(120000));
        // Checked before the output, since a helper that failed early could also have printed
        // nothing and look like a success.
        ASSERT_EQ(java.exitCode(), 0) << java.readAllStandardError().toStdString();
        EXPECT_EQ(java.readAllStandardOutput().toStdString(), "")
            << "described but missing in JDK " << jdk.name;
    }
}

} // namespace

namespace {

// What the checker names for common calls finds a page in the real files: a list's methods
// from List's file, a deque's from Deque's, an exception's from Throwable's, every println.
TEST(ReferenceData, CommonCallsFindTheirPages) {
    ReferenceBook book;
    // The owner is the class the call is made on, not necessarily the one whose file holds the
    // entry; an empty member asks for the class's own page.
    const struct {
        const char* owner;
        const char* member;
        QStringList params;
    } calls[] = {
        {"java.util.ArrayList", "add", {"java.lang.Object"}},
        {"java.util.ArrayList", "get", {"int"}},
        {"java.util.ArrayList", "forEach", {"java.util.function.Consumer"}},
        {"java.util.ArrayList", "ArrayList", {}},
        {"java.util.LinkedList", "poll", {}},
        {"java.util.ArrayDeque", "push", {"java.lang.Object"}},
        {"java.util.HashMap", "getOrDefault", {"java.lang.Object", "java.lang.Object"}},
        {"java.util.TreeSet", "stream", {}},
        {"java.lang.ArithmeticException", "getMessage", {}},
        {"java.io.PrintStream", "println", {"float"}},
        {"java.util.Scanner", "", {}},
        {"java.lang.System", "out", {}},
    };
    for (const auto& c : calls)
        EXPECT_TRUE(book.find(c.owner, c.member, c.params).has_value())
            << c.owner << "." << c.member << "(" << c.params.join(',').toStdString() << ")";
    // Wrong matches must stay out: another class's constructor name finds nothing on ArrayList,
    // and nextInt with an int argument is not answered by an entry that shares only the name.
    EXPECT_FALSE(book.find("java.util.ArrayList", "LinkedList", {}).has_value());
    EXPECT_FALSE(book.find("java.util.Scanner", "nextInt", {"int"}).has_value());
}

} // namespace
