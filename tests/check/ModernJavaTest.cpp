/*
 * Compares the Russian rows made from javac's findings with the exact texts expected on each JDK.
 * Two tables drive the tests: whole programs, each in a working and a broken form, and single
 * source files that each bring out a particular message. Checkers::check() sends a source to the
 * checker of the chosen JDK and returns its answer, and diagnosticRowText() turns a finding into
 * the row a pupil reads. A case whose JDK is not installed is passed over with a note on the
 * output, so a passing run speaks just for the JDKs present.
 */
#include "ModernJava.h"
#include "RealChecker.h"
#include "check/DiagnosticTexts.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// The checker on each JDK's own java, as the editor runs it when that JDK is chosen; one
// checker a JDK for the whole test, as the editor keeps one warm.
class Checkers {
public:
    CheckAnswer check(const ModernJdk& jdk, const QString& path, const QByteArray& text) {
        // For a name met for the first time the map creates an empty pointer. client is a
        // reference to that slot, so filling it below keeps the checker for later calls with the
        // same JDK.
        auto& client = m_clients[jdk.name];
        if (!client) {
            client = std::make_unique<CheckerClient>();
            client->setCommand(jdk.tool("java"),
                               CheckerArguments(QStringLiteral(OMBREL_CHECKER_JAR)));
        }
        const CheckOutcome outcome = checkAndWait(*client, requestFor(path, text));
        // The failure has to be recorded here: the empty answer returned has no diagnostics and
        // would look like a program without errors to a caller that expects no rows.
        if (!outcome.answer) {
            ADD_FAILURE() << "no answer: " << outcome.unavailable.toStdString();
            return {};
        }
        return *outcome.answer;
    }

private:
    // Keyed by the JDK's name. The clients live as long as this object, which each test creates
    // for itself.
    std::map<std::string, std::unique_ptr<CheckerClient>> m_clients;
};

// Keeps the checker's order, on which the check of a broken program's first row depends.
QStringList rowsOf(const CheckAnswer& answer) {
    QStringList rows;
    for (const Diagnostic& d : answer.diagnostics)
        rows << diagnosticRowText(d);
    return rows;
}

// Compares the names by content. An unknown name throws, because it is a mistake in a table; a JDK
// that is listed but not installed is a different matter, and the tests skip it.
const ModernJdk& jdk(const char* name) {
    for (const ModernJdk& j : ModernJdks())
        if (QByteArray(j.name) == name)
            return j;
    throw std::runtime_error("no such JDK");
}

// Expected for the working program and for its broken twin alike: Java 17 already stops at the
// missing class, so the misspelt "nmae" of the twin is reported on 25 alone.
const char kCompactOn17[] =
    "Строка 1: выбранная Java 17 не знает файлов без класса, где методы и main стоят прямо в "
    "файле: так пишут начиная с Java 25 — выберите JDK 25 в окне «Настройка» → «Параметры» или "
    "возьмите всё в «class ... { }»";
// A warning, expected from a program that compiles. The broken twin does not show it on 17: there
// the error about "greeting" is the single row.
const char kInstanceMainOn17[] =
    "Строка 4: выбранная Java 17 запускает только «public static void main(String[] args)», а "
    "main без «public static» или без «String[] args» запускается начиная с Java 25 — выберите "
    "JDK 25 в окне «Настройка» → «Параметры» или допишите main полностью";
const char kSwitchPatternOn17[] =
    "выбранная Java 17 не знает этой записи: образцы с типом в switch («case Circle c ->») — так "
    "пишут начиная с Java 21; выберите JDK 21 в окне «Настройка» → «Параметры»";
const char kFinalGreeting[] =
    "Строка 6: переменная «greeting» объявлена final, её нельзя менять — уберите final или не "
    "присваивайте ей новое значение";
// The record's name appears twice, in the explanation and in the advice, so the row matches only
// if both places are filled in.
const char kRecordField[] =
    "Строка 9: поле «x» у record «Point» менять нельзя: все поля record — final; создайте новый "
    "объект «new Point(...)» с нужными значениями";
// Other rows may follow this one, so its cases leave brokenAlone false.
const char kTextBlockOpen[] =
    "Строка 6: после открывающих «\"\"\"» текст пишут со следующей строки — перенесите его на "
    "новую строку";
// The advice repeats the variable's own name, "sum", so that the pupil can copy it as it stands.
const char kVarWithoutValue[] =
    "Строка 10: у «var sum» нет значения, и Java не знает её тип — присвойте значение сразу («var "
    "sum = 0;») или напишите тип вместо var";

struct ProgramRows {
    // Serves twice: as the name looked up in ModernPrograms() and as the folder below the
    // fixtures' "modern" directory.
    const char* program;
    // Has to be a name that jdk() finds, or the test ends with an exception.
    const char* jdk;
    QStringList workingRows; // every row of the working program
    QString brokenRow;       // the first row of its broken twin
    // When false, the number of rows after the first is left open, not required to be more than
    // one.
    bool brokenAlone;        // that row is the only one
};

// Every program on both JDKs: what the older one does not know is said in one row that names
// the Java it needs; a mistake in what it knows gets its Russian text, hints included.
TEST(ModernJavaTest, ProgramsGiveTheirRowsOnEachJdk) {
    // One object for the whole table, so its twelve cases share one client for each of the two
    // JDKs.
    Checkers checkers;
    const QString s25 = QString::fromUtf8(kSwitchPatternOn17);
    const std::vector<ProgramRows> cases = {
        {"compact", "17", {kCompactOn17}, kCompactOn17, true},
        {"compact",
         "25",
         {},
         "Строка 3: переменная «nmae» не объявлена — может быть, вы имели в "
         "виду «name»?",
         true},
        {"instance-main", "17", {kInstanceMainOn17}, kFinalGreeting, true},
        {"instance-main", "25", {}, kFinalGreeting, true},
        {"records", "17", {}, kRecordField, true},
        {"records", "25", {}, kRecordField, true},
        {"sealed-switch", "17", {"Строка 10: " + s25}, "Строка 11: " + s25, false},
        {"sealed-switch",
         "25",
         {},
         "Строка 7: «Main.Shape» объявлен sealed: наследовать от него могут только типы из его "
         "списка permits — допишите этот тип в permits или уберите extends/implements",
         true},
        {"text-blocks", "17", {}, kTextBlockOpen, false},
        {"text-blocks", "25", {}, kTextBlockOpen, false},
        {"var", "17", {}, kVarWithoutValue, true},
        {"var", "25", {}, kVarWithoutValue, true},
    };
    for (const ProgramRows& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " on JDK " + c.jdk);
        const ModernJdk& on = jdk(c.jdk);
        // Goes on with the next case instead of skipping the test, since the cases of the other
        // JDK can still run.
        if (!on.installed()) {
            std::cout << "JDK " << on.name << " is not installed at " << on.home << ": skipped\n";
            continue;
        }
        // Stays null if the table names a program that ModernPrograms() does not have; the
        // assertion after the loop catches this before the pointer is used.
        const ModernProgram* program = nullptr;
        for (const ModernProgram& p : ModernPrograms())
            if (QByteArray(p.name) == c.program)
                program = &p;
        ASSERT_TRUE(program);
        // The text comes from ModernSource() and is sent together with a path. Both forms are
        // called Main.java, the broken one in a folder of its own, so the file's name is no
        // difference between them.
        const QString folder = QStringLiteral(OMBREL_FIXTURES_DIR "/modern/") + c.program;
        const CheckAnswer working =
            checkers.check(on, folder + "/Main.java", ModernSource(*program));
        // Compares the full list in order. An empty workingRows means that no row at all may come,
        // not even a warning.
        EXPECT_EQ(rowsOf(working), c.workingRows);
        // A warning is no error: the instance main compiles, only the old launcher cannot
        // start it.
        EXPECT_EQ(working.compiled,
                  on.release() >= program->release || QByteArray(c.program) == "instance-main");
        const CheckAnswer broken =
            checkers.check(on, folder + "/broken/Main.java", ModernSource(*program, true));
        const QStringList rows = rowsOf(broken);
        // Guards first() below, which must not be called on an empty list.
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first(), c.brokenRow);
        if (c.brokenAlone) {
            EXPECT_EQ(rows.size(), 1) << rows.join('\n').toStdString();
        }
        EXPECT_FALSE(broken.compiled);
    }
}

struct KeyCase {
    // May include a subfolder, as badname/my-prog.java does; there the file's name is itself the
    // mistake, so the fixture has to keep it. The same file may stand in the table once for each
    // JDK.
    const char* file; // below tests/fixtures/diagnostics25
    const char* jdk;
    // Line and column count from 1, unlike the editor's positions. The JDKs may differ in place as
    // well as in text: CompactWithPackage.java is reported at 1, 1 on 25 and at 3, 1 on 17.
    int line;
    int column;
    // The whole row with its "Строка N:" beginning, so N has to agree with the line given above.
    const char* row;
};

// The keys that javac 21 and 25 brought, each met by a pupil's program and compiled by the
// real javac of that JDK; and what JDK 17 says where it differs.
const KeyCase kKeys[] = {
    {"ExtraBrace.java", "25", 6, 1,
     "Строка 6: этот текст стоит вне класса — часто выше есть лишняя закрывающая скобка «}»; "
     "проверьте, что у каждой «{» есть своя «}»"},
    {"ConstantAssigned.java", "25", 5, 9,
     "Строка 5: «MAX» — постоянная (static final), её нельзя менять — уберите final или заведите "
     "для нового значения другую переменную"},
    {"ConstantAssigned.java", "17", 5, 9,
     "Строка 5: переменная «MAX» объявлена final, её нельзя менять — уберите final или не "
     "присваивайте ей новое значение"},
    {"CompactWithoutMain.java", "25", 1, 1,
     "Строка 1: в файле без класса нет метода main, с которого начинается программа — напишите "
     "«void main() { ... }»"},
    {"CompactWithPackage.java", "25", 1, 1,
     "Строка 1: в файле без класса нельзя писать package — уберите строку с package или "
     "возьмите методы в «class ... { }»"},
    {"CompactWithPackage.java", "17", 3, 1,
     "Строка 3: выбранная Java 17 не знает файлов без класса, где методы и main стоят прямо в "
     "файле: так пишут начиная с Java 25 — выберите JDK 25 в окне «Настройка» → «Параметры» или "
     "возьмите всё в «class ... { }»"},
    {"StatementOutsideMethod.java", "25", 5, 1,
     "Строка 5: эта команда стоит вне метода — команды пишут только внутри метода, например "
     "внутри main"},
    {"IfOutsideMethod.java", "25", 4, 5,
     "Строка 4: эта команда стоит вне метода — команды пишут только внутри метода, например "
     "внутри main"},
    {"DominatedCase.java", "25", 5, 18,
     "Строка 5: до этого case дело никогда не дойдёт: case выше уже ловит все такие значения — "
     "поставьте этот case выше"},
    {"badname/my-prog.java", "25", 1, 1,
     "Строка 1: имя файла «my-prog» не годится для программы на Java: в нём бывают только буквы, "
     "цифры и «_», и начинается оно с буквы — сохраните файл под другим именем, например "
     "«MyProg.java»"},
    {"NotPermitted.java", "25", 4, 5,
     "Строка 4: «NotPermitted.Shape» объявлен sealed: наследовать от него могут только типы из "
     "его списка permits — допишите этот тип в permits или уберите extends/implements"},
    {"NotPermitted.java", "17", 4, 5,
     "Строка 4: «NotPermitted.Shape» объявлен sealed: наследовать от него могут только типы из "
     "его списка permits — допишите этот тип в permits или уберите extends/implements"},
    {"SealedChildWithoutModifier.java", "25", 3, 5,
     "Строка 3: тип, который наследует от sealed-типа, должен быть объявлен final, sealed или "
     "non-sealed — допишите перед ним, например, final"},
    {"SealedChildWithoutModifier.java", "17", 3, 5,
     "Строка 3: тип, который наследует от sealed-типа, должен быть объявлен final, sealed или "
     "non-sealed — допишите перед ним, например, final"},
    {"ExtraSemicolon.java", "25", 1, 26, "Строка 1: здесь лишняя точка с запятой «;» — уберите её"},
    {"OctalDigit.java", "25", 3, 22,
     "Строка 3: число, которое начинается с 0, Java читает как восьмеричное, и цифр 8 и 9 в нём "
     "не бывает — уберите 0 в начале"},
    {"BinaryDigit.java", "25", 3, 22,
     "Строка 3: в числе, которое начинается с 0b, бывают только цифры 0 и 1"},
    {"GuardOnConstant.java", "25", 5, 20,
     "Строка 5: «when» пишут только после образца с типом, например «case Integer i when i > 0» "
     "— у простого значения условия не бывает"},
    {"NotARecordPattern.java", "25", 8, 26,
     "Строка 8: разбирать на части в скобках можно только record, а «NotARecordPattern.Point» — "
     "не record; напишите, например, «case NotARecordPattern.Point x ->»"},
    {"RecordPatternParts.java", "25", 6, 26,
     "Строка 6: у record поля такие: (int,int), а в скобках образца (int) — напишите по одной "
     "части на каждое поле"},
    {"CatchAllAndDefault.java", "25", 6, 13,
     "Строка 6: в этом switch есть и case, который ловит все значения, и default — оставьте "
     "что-то одно"},
    {"RecordOtherConstructor.java", "25", 3, 9,
     "Строка 3: у record «RecordOtherConstructor.Point» каждый другой конструктор начинается с "
     "вызова главного — напишите первой командой «this(...)» со значениями всех полей, например "
     "«this(x, 0);»"},
    {"RecordOtherConstructor.java", "17", 3, 9,
     "Строка 3: у record «RecordOtherConstructor.Point» каждый другой конструктор начинается с "
     "вызова главного — напишите первой командой «this(...)» со значениями всех полей, например "
     "«this(x, 0);»"},
    {"EmojiChar.java", "25", 3, 22,
     "Строка 3: этот знак (например, эмодзи) не помещается в один char — возьмите его в двойные "
     "кавычки, как строку: String вместо char"},
    {"TwoCatchAllCases.java", "25", 5, 18,
     "Строка 5: два case в этом switch ловят все значения — оставьте один"},
    {"EnumCaseNotConstant.java", "25", 9, 18,
     "Строка 9: в switch по enum после case пишут одно из его значений, например «case RED»"},
    {"QualifiedEnumCase.java", "17", 7, 23,
     "Строка 7: в switch по enum после case пишут только имя значения, без имени enum: «case "
     "RED», а не «case Color.RED»"},
    {"SuperInMethod.java", "25", 3, 14,
     "Строка 3: «super(...)» и «this(...)» вызывают только в конструкторе — уберите этот вызов"},
    // A form that even the newest Java knows only as a trial, and one the older Java lacks.
    {"PrimitivePattern.java", "25", 4, 26,
     "Строка 4: в Java 25 это пока только пробная возможность: образцы с простыми типами "
     "(«instanceof int i», «case int i») — без особых ключей javac её не принимает; напишите это "
     "место иначе"},
    {"UnnamedVariable.java", "17", 4, 21,
     "Строка 4: выбранная Java 17 не знает этой записи: «_» вместо имени ненужной переменной — "
     "так пишут начиная с Java 22; выберите JDK 22 в окне «Настройка» → «Параметры»"},
};

TEST(ModernJavaTest, NewerJavacKeysGiveRussianRows) {
    Checkers checkers;
    for (const KeyCase& c : kKeys) {
        // Names the file and the JDK in each failure, as the assertions below do not mention them.
        SCOPED_TRACE(std::string(c.file) + " on JDK " + c.jdk);
        const ModernJdk& on = jdk(c.jdk);
        // As with the programs, a missing JDK drops its own cases and leaves the rest of the table
        // running.
        if (!on.installed()) {
            std::cout << "JDK " << on.name << " is not installed at " << on.home << ": skipped\n";
            continue;
        }
        const QString path = QStringLiteral(OMBREL_FIXTURES_DIR "/diagnostics25/") + c.file;
        QFile file(path);
        // An unreadable fixture ends the test here; otherwise an empty text would be checked and
        // the failure would point at the wrong cause.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The path goes along with the text because a finding can depend on it: the row for
        // my-prog.java is about the file's name.
        const CheckAnswer answer = checkers.check(on, path, file.readAll());
        ASSERT_FALSE(answer.diagnostics.isEmpty());
        // The first finding alone is compared, so a fixture may give further ones. The reference
        // points into answer, which lives until the end of this round.
        const Diagnostic& first = answer.diagnostics.first();
        EXPECT_EQ(first.line, c.line);
        EXPECT_EQ(first.column, c.column);
        // On a mismatch the output adds the finding's key and arguments, which tells a wrongly
        // worded text from a finding of another kind.
        EXPECT_EQ(diagnosticRowText(first), QString::fromUtf8(c.row))
            << first.key.toStdString() << " " << first.args.join('|').toStdString();
    }
}

} // namespace
