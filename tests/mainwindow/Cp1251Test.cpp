/*
 * Checks the conversion from Windows-1251 to UTF-8 in three ways: chosen byte strings against
 * their exact result, the whole upper half of the code page for distinct characters, and text that
 * was UTF-8 already.
 */
#include "mainwindow/Cp1251.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace std::string_literals;

struct Cp1251Case {
    const char* name;
    // A std::string keeps its length, so a zero byte inside a case survives, provided the literal
    // has the s suffix; without it the text would end at the zero.
    std::string cp1251;
    std::string utf8;
};

void PrintTo(const Cp1251Case& c, std::ostream* os) {
    *os << c.name;
}

class Cp1251Test : public ::testing::TestWithParam<Cp1251Case> {};

TEST_P(Cp1251Test, ConvertsEveryByte) {
    const Cp1251Case& c = GetParam();
    const QByteArray utf8 = ConvertCp1251ToUtf8(QByteArray::fromStdString(c.cp1251));
    EXPECT_EQ(utf8.toStdString(), c.utf8);
}

// Byte 0x98 has no character in Windows-1251; it is expected as U+0098, which UTF-8 writes as C2
// 98.
INSTANTIATE_TEST_SUITE_P(
    Cp1251Bytes, Cp1251Test,
    ::testing::Values(Cp1251Case{"Empty", "", ""},
                      Cp1251Case{"Word", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
                      Cp1251Case{"AsciiUnchanged", "int x;\r\n\0\t~\x7F"s, "int x;\r\n\0\t~\x7F"s},
                      Cp1251Case{"MixedWithAscii", "s = \"\xC4\xE0\";", "s = \"Да\";"},
                      Cp1251Case{"UndefinedByteKept", "a\x98z", "a\xC2\x98z"},
                      Cp1251Case{"Yo", "\xA8\xB8", "Ёё"}, Cp1251Case{"Numero", "\xB9", "№"},
                      Cp1251Case{"Euro", "\x88", "€"},
                      Cp1251Case{"Ends", "\xC0\xDF\xE0\xFF", "АЯая"}),
    [](const ::testing::TestParamInfo<Cp1251Case>& info) { return info.param.name; });

TEST(Cp1251, EveryHighByteIsOneDistinctCharacter) {
    QByteArray high;
    // The counter is an int, as a char could not count past 0xFF and end the loop.
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(static_cast<char>(b));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(ConvertCp1251ToUtf8(high));
    // The decoder reports malformed UTF-8, and only once the text has been decoded above.
    ASSERT_FALSE(decoder.hasError());
    const QList<uint> codePoints = text.toUcs4();
    ASSERT_EQ(codePoints.size(), 128);
    std::set<uint> distinct;
    for (int i = 0; i < 128; ++i) {
        // No high byte may turn into an ASCII character.
        EXPECT_GE(codePoints[i], 0x80u) << "byte " << std::hex << 0x80 + i;
        distinct.insert(codePoints[i]);
    }
    // The set drops duplicates, so 128 entries prove that no two bytes share a character.
    EXPECT_EQ(distinct.size(), 128u);
}

// The conversion cannot tell UTF-8 from Windows-1251, so converting UTF-8 Cyrillic garbles it:
// each letter's two bytes become two characters.
TEST(Cp1251, GarblesTextThatIsAlreadyUtf8) {
    const QString word = QStringLiteral("Привет");
    const QString garbled = QString::fromUtf8(ConvertCp1251ToUtf8(word.toUtf8()));
    // Six letters are twelve bytes in UTF-8, hence twelve characters.
    EXPECT_EQ(garbled.size(), 2 * word.size());
    EXPECT_EQ(garbled, QStringLiteral("РџСЂРёРІРµС‚"));
}

} // namespace
