/*
 * Exercises lookup, page building and parsing of the reference's text files. The fixture writes
 * two small files into a temporary folder before each test, and the lookup and page tests then
 * open a ReferenceBook on that folder. The last test needs no folder: it passes strings straight
 * to ReferenceFormat::Parse, the first sample among them, so a change to that sample affects all
 * three tests.
 */
#include "reference/ReferenceBook.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lookup rules and the format's faults, on two small files of a class and its base.
namespace {

// Holds eight entries, from the class down to SIZE. The format test checks that count and reads
// entries 0 and 1 by index, so new entries belong after the constructor and the count must follow.
const char kBox[] = R"(# a comment
also: demo.Base
@class
Коробка.
| Box b = new Box(1);

@ Box(int)
Конструктор.
param: size: размер
@ put(int)
Кладёт целое.
returns: ничего
@ put(String)
Кладёт строку.
@ put(...)
Кладёт что угодно.
@ take(java.util.List)
Берёт список.
@ all(Object...)
Берёт всё.
@ SIZE
Размер.
)";

// Names demo.Box back, which closes a circle between the two files; a lookup that fails in both
// has to end all the same.
const char kBase[] = R"(also: demo.Box
@class
Основа.
@ shared()
Общее.
@ Base()
Конструктор основы.
)";

// An empty member asks for the entry of the class itself.
struct Lookup {
    const char* owner;
    const char* member;
    QStringList params;
    const char* text; // nullptr: no entry
};

class ReferenceBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file's name is the full class name plus ".ref", the same name the tests pass as
        // owner.
        write("demo.Box.ref", kBox);
        write("demo.Base.ref", kBase);
    }
    void write(const char* name, const char* text) {
        QFile file(dir.filePath(name));
        // A fatal assertion leaves only this helper, but GoogleTest does not run a test's body
        // after a fatal failure in SetUp.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir dir;
};

TEST_F(ReferenceBookTest, FindsTheEntryByTheRules) {
    ReferenceBook book(dir.path());
    // An exact overload wins over put(...): "int" finds put(int), while "double" and "int, int"
    // fit no listed overload and fall to put(...). Box(double) finds nothing because the
    // constructor has no such catch-all. Short names in the file match full ones, type arguments
    // are ignored, and "..." equals "[]".
    const Lookup cases[] = {
        {"demo.Box", "", {}, "Коробка."},
        {"demo.Box", "put", {"int"}, "Кладёт целое."},
        {"demo.Box", "put", {"java.lang.String"}, "Кладёт строку."},
        {"demo.Box", "put", {"double"}, "Кладёт что угодно."},
        {"demo.Box", "put", {"int", "int"}, "Кладёт что угодно."},
        {"demo.Box", "take", {"java.util.List<java.lang.String>"}, "Берёт список."},
        {"demo.Box", "all", {"java.lang.Object..."}, "Берёт всё."},
        {"demo.Box", "all", {"java.lang.Object[]"}, "Берёт всё."},
        {"demo.Box", "SIZE", {}, "Размер."},
        {"demo.Box", "Box", {"int"}, "Конструктор."},
        {"demo.Box", "Box", {"double"}, nullptr},
        {"demo.Box", "shared", {}, "Общее."},            // from the base, through "also:"
        {"demo.Box", "Base", {}, "Конструктор основы."}, // not a constructor of Box's own
        {"demo.Base", "Base", {}, "Конструктор основы."},
        {"demo.Box", "missing", {}, nullptr}, // the two files name each other: no loop
        {"demo.Box", "shared", {"int"}, nullptr},
        {"demo.None", "", {}, nullptr},
        {"", "", {}, nullptr},
        {"../demo.Box", "", {}, nullptr},
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(std::string(c.owner) + " " + c.member + "(" +
                     c.params.join(',').toStdString() + ")");
        const auto entry = book.find(c.owner, c.member, c.params);
        // Misses leave the loop here, so the code below can read the entry.
        if (!c.text) {
            EXPECT_FALSE(entry.has_value());
            continue;
        }
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->text, QString::fromUtf8(c.text));
    }
}

TEST_F(ReferenceBookTest, PagesShowTheEntryOrSayThereIsNone) {
    ReferenceBook book(dir.path());
    // The constructor arrives as "<init>" and must still find the entry written as Box(int).
    const QString page = book.pageHtml({"constructor", "demo.Box", "<init>", {"int"}, "Box(int)"});
    EXPECT_TRUE(page.contains("Конструктор.")) << page.toStdString();
    EXPECT_TRUE(page.contains("<code>size</code> — размер")) << page.toStdString();
    // The example belongs to the @class entry and must not leak into a member's page.
    EXPECT_TRUE(page.contains("Box b = new Box(1);") == false) << "the class's example";

    const QString none = book.pageHtml({"method", "Main", "area", {"int"}, "int area(int)"});
    EXPECT_TRUE(none.contains("описания на русском пока нет")) << none.toStdString();
    EXPECT_TRUE(none.contains("int area(int)")) << none.toStdString();

    // A local variable has no owner, so the empty class name must lead to the same notice.
    const QString local = book.pageHtml({"variable", "", "count", {}, "int count"});
    EXPECT_TRUE(local.contains("описания на русском пока нет")) << local.toStdString();

    // The HTML of the list's side pane: the text, escaped, and nothing when there is no entry.
    EXPECT_EQ(book.describeHtml("demo.Box", "put", {"int"}),
              "<p>Кладёт целое.</p><p><b>Возвращает:</b> ничего</p>");
    // QString() equals any empty string, so this accepts null and empty alike.
    EXPECT_EQ(book.describeHtml("demo.Box", "nothing", {}), QString());
    EXPECT_TRUE(book.describeHtml("demo.Box", "", {}).contains("Box b = new Box(1);"));
}

TEST(ReferenceFormat, TellsEveryFaultWithItsLine) {
    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad cases[] = {
        {"Текст без записи.\n", "line 1: text before any entry"},
        {"| code\n", "line 1: an example line before any entry"},
        {"@class\nТекст.\n@ 1name()\nТекст.\n", "line 3: an entry's head"},
        {"@class\nТекст.\n@ put(int\nТекст.\n", "line 3: an entry's head"},
        {"@class\nТекст.\n@ put(int,)\nТекст.\n", "line 3: an entry's head"},
        {"@class\n\n@ put()\nТекст.\n", "line 1: an entry without text"},
        {"@class\nТекст.\nreturn: ничего\n", "line 3: an unknown key"},
    };
    for (const Bad& c : cases) {
        const ReferenceFile file = ReferenceFormat::Parse(c.text);
        ASSERT_FALSE(file.errors.isEmpty()) << c.text;
        // Only the first fault is compared, and only its beginning, so the message may go on with
        // details.
        EXPECT_TRUE(file.errors.first().startsWith(QString::fromUtf8(c.error)))
            << c.text << " gave " << file.errors.join("; ").toStdString();
    }
    const ReferenceFile good = ReferenceFormat::Parse(kBox);
    EXPECT_TRUE(good.errors.isEmpty()) << good.errors.join("; ").toStdString();
    EXPECT_EQ(good.also, QStringList{"demo.Base"});
    // Fatal, because the indexing below needs these entries.
    ASSERT_EQ(good.entries.size(), 8);
    // The parser strips "param:" but keeps name and text in one string; the page shows them apart.
    EXPECT_EQ(good.entries[1].paramTexts, QStringList{"size: размер"});
    EXPECT_EQ(good.entries[0].example, QStringList{"Box b = new Box(1);"});
}

} // namespace
