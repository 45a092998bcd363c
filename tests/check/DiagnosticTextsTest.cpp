/*
 * Pins down the Russian rows a pupil sees for compiler findings. The first three tests build
 * Diagnostic values by hand and compare the text that diagnosticRowText picks from the key and
 * arguments, including what it falls back to when the table has no usable text. The next one walks
 * the whole key table and checks the form of each text, not its wording. The last two send Java
 * sources through a CheckerClient set up by useRealChecker and compare the findings that come
 * back, so they also depend on what the JDK reports. Rows are compared in full, so rewording a
 * text that is expected here means changing it here too.
 */
#include "check/DiagnosticTexts.h"
#include "RealChecker.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Builds a finding without running a checker. The line is fixed at 3, which is why the hand-made
// rows speak of «Строка 3», and file is left unset, so the row names no file. The default message
// doubles as a marker: a row that fell back to javac's wording by mistake would contain "javac's
// text" and fail against the expected Russian sentence.
Diagnostic finding(const char* key, QStringList args, const char* message = "javac's text") {
    Diagnostic d;
    d.kind = "error";
    d.line = 3;
    d.key = key;
    d.args = args;
    d.message = message;
    return d;
}

// Arguments are positional and their meaning depends on the key. For compiler.err.expected the
// first one is the missing token; for compiler.err.cant.apply.symbol the second is the method
// name, the third the parameter types and the fourth what was passed. A changed order on either
// side would put names in the wrong places of the sentence.
TEST(DiagnosticTextsTest, RowNamesTheLineAndFillsInTheNames) {
    // A semicolon belongs after the reported place, so its sentence says «после этого места»,
    // while the bracket below is described as missing «здесь».
    EXPECT_EQ(diagnosticRowText(finding("compiler.err.expected", {";"})),
              QString::fromUtf8("Строка 3: после этого места нужна точка с запятой «;»"));
    // The token decides between the plain text and a more helpful one.
    EXPECT_EQ(diagnosticRowText(finding("compiler.err.expected", {"]"})),
              QString::fromUtf8("Строка 3: здесь не хватает закрывающей скобки «]»"));
    // The plain form quotes whatever token javac asked for, so a token without a sentence of its
    // own still gives a usable row.
    EXPECT_EQ(diagnosticRowText(finding("compiler.err.expected", {"=>"})),
              QString::fromUtf8("Строка 3: здесь не хватает «=>» — допишите его"));
    // javac's own words among the arguments come out Russian.
    EXPECT_EQ(
        diagnosticRowText(finding("compiler.err.cant.apply.symbol",
                                  {"kindname.method", "f", "int", "compiler.misc.no.args",
                                   "kindname.class", "A", "compiler.misc.arg.length.mismatch"})),
        QString::fromUtf8("Строка 3: метод «f» ждёт в скобках (int), а передано (ничего) — "
                          "проверьте число и типы значений"));
    Diagnostic other = finding("compiler.err.expected", {";"});
    // A finding with a file set gets the file's name after the line number. Only the last path
    // component is shown: /home/p/Helper.java becomes Helper.java.
    other.file = "/home/p/Helper.java";
    EXPECT_EQ(
        diagnosticRowText(other),
        QString::fromUtf8("Строка 3 в Helper.java: после этого места нужна точка с запятой «;»"));
}

// Checks the order of fallbacks: the table's sentence first, then javac's message, then the bare
// key. An argument that cannot be put into Russian, or one that the sentence needs and the finding
// lacks, rules out the table's sentence just as an unknown key does.
TEST(DiagnosticTextsTest, WithoutATextJavacsOwnMessageShowsNeverNothing) {
    // A row is a single line, so javac's line break and the indent after it shrink to one space:
    // "something odd\n  symbol: x" is shown as "something odd symbol: x".
    EXPECT_EQ(diagnosticRowText(
                  finding("compiler.err.some.future.key", {"x"}, "something odd\n  symbol: x")),
              QString::fromUtf8("Строка 3: something odd symbol: x"));
    // With the message empty as well, the key is the last thing left to show. It means little to a
    // pupil, but it keeps the row from ending after the line number.
    EXPECT_EQ(diagnosticRowText(finding("compiler.err.some.future.key", {}, "")),
              QString::fromUtf8("Строка 3: compiler.err.some.future.key"));
    // A form of a later Java without a Russian name: javac's words, not its key.
    EXPECT_EQ(diagnosticRowText(finding("ombrel.java.preview",
                                        {"compiler.misc.feature.value.classes", "26"},
                                        "value classes are a preview feature")),
              QString::fromUtf8("Строка 3: value classes are a preview feature"));
    // A text whose argument is missing (another JDK's argument list) is not shown half filled.
    EXPECT_EQ(
        diagnosticRowText(finding("compiler.err.cant.resolve.location", {}, "cannot find symbol")),
        QString::fromUtf8("Строка 3: cannot find symbol"));
}

// The checker adds its hints behind javac's own arguments, as pairs of a name starting with
// "ombrel." and a value. The name only steers the choice of the sentence and must not turn up in
// the row, even when the table has no entry for it.
TEST(DiagnosticTextsTest, CheckerHintsChooseTheTextAndNeverShowAsArguments) {
    const char* unknown = "compiler.err.cant.resolve.location";
    // javac's nested location argument arrives flattened into the same list, as its key followed
    // by three values. Together with the four values in front of it that makes eight entries, so
    // in the first two cases the hints begin at index 8.
    const QStringList location = {"compiler.misc.location", "kindname.class", "Main", ""};
    struct HintCase {
        // Label for the trace only; it takes no part in the comparison.
        const char* what;
        const char* key;
        QStringList args;
        // The complete expected row in UTF-8, with the «Строка 3» that finding() leads to.
        const char* row;
    };
    // The same hint given twice yields both names joined by «или», while an unknown hint leaves
    // the ordinary sentence about an undeclared variable. For ombrel.type the value decides
    // whether an example is added: Scanner gets none, and char[][] gets size 10 in each pair of
    // brackets, giving new char[10][10]. The last case carries no hint: the types long and int
    // among javac's own arguments select the sentence about range, where double to int, as in
    // LossyConversion.java, gives the one about the lost fraction.
    const std::vector<HintCase> cases = {
        {"two near names", unknown,
         QStringList{"kindname.variable", "summ", "", ""} + location +
             QStringList{"ombrel.did.you.mean", "sum", "ombrel.did.you.mean", "Summ"},
         "Строка 3: переменная «summ» не объявлена — может быть, вы имели в виду «sum» или "
         "«Summ»?"},
        {"a hint the table does not know", unknown,
         QStringList{"kindname.variable", "y", "", ""} + location +
             QStringList{"ombrel.from.a.later.checker", "x"},
         "Строка 3: переменная «y» не объявлена — проверьте написание или объявите её"},
        {"a type without an obvious value",
         "compiler.err.var.might.not.have.been.initialized",
         {"sc", "ombrel.type", "Scanner"},
         "Строка 3: переменной «sc» ещё не дали значения — присвойте ей значение до того, как её "
         "использовать"},
        {"an array type",
         "compiler.err.var.might.not.have.been.initialized",
         {"grid", "ombrel.type", "char[][]"},
         "Строка 3: переменной «grid» ещё не дали значения — присвойте ей значение до того, как "
         "её использовать, например «grid = new char[10][10];»"},
        {"lossy conversion from long",
         "compiler.err.prob.found.req",
         {"compiler.misc.possible.loss.of.precision", "long", "int"},
         "Строка 3: значение типа long может не поместиться в int: у int меньше диапазон чисел — "
         "поменяйте тип переменной на long или, если число точно поместится, напишите (int) перед "
         "значением"},
    };
    for (const HintCase& c : cases) {
        // Adds the case's label to failures reported in this pass of the loop; the key alone would
        // not tell the cases apart, because several share one.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(diagnosticRowText(finding(c.key, c.args)), QString::fromUtf8(c.row));
    }
}

// Takes its cases from DiagnosticTexts::keys(), so a sentence added to the table under a new key
// is checked here without a change to this test.
TEST(DiagnosticTextsTest, EveryTextIsAPupilsSentenceWithItsArgumentsQuoted) {
    // Not const, because removeDuplicates below edits the list in place.
    QStringList keys = DiagnosticTexts::keys();
    // A lower bound, not an exact count. It keeps the test from passing on an empty or badly
    // shortened table, where the loop would have little or nothing to check, and still lets the
    // table grow.
    EXPECT_GE(keys.size(), 60);
    // removeDuplicates returns the number of entries it dropped, so 0 means that no key occurs
    // twice.
    EXPECT_EQ(keys.removeDuplicates(), 0);
    for (const QString& key : keys) {
        Diagnostic d = finding("", {});
        // A table key is javac's key, optionally followed by refinements after slashes. For the
        // form k/a/b the finding gets key k and the arguments a, b, A2 and so on up to A11. For
        // k/ombrel.type it keeps A0 to A11 and gets "ombrel.type" and "int" behind them.
        const QStringList parts = key.split('/');
        d.key = parts[0];
        // Twelve different fillers, A0 to A11, cover placeholders up to {11}. The list must be
        // long enough for the highest number a text uses, since a text whose argument is missing
        // is not shown; a sentence with a higher placeholder needs a higher limit here.
        for (int i = 0; i < 12; ++i)
            d.args << QStringLiteral("A%1").arg(i);
        // A checker's hint follows javac's arguments with its value; an argument refinement
        // stands where javac puts it.
        if (parts.size() > 1 && parts[1].startsWith("ombrel."))
            d.args << parts[1] << "int";
        else
            for (qsizetype i = 1; i < parts.size(); ++i)
                d.args[i - 1] = parts[i];
        // Asks for the sentence alone. diagnosticRowText would put the line number in front and
        // replace a missing sentence with javac's message, which would defeat the checks below.
        const QString text = DiagnosticTexts::explanation(d);
        EXPECT_FALSE(text.isEmpty()) << key.toStdString();
        // Finds placeholders left unfilled, such as {0}, {h} or {v}. Braces that belong to Java
        // examples, as in «{ }» or «new int[] {1, 2, 3}», do not match and may stay in a text.
        EXPECT_FALSE(text.contains(QRegularExpression("\\{(\\d+|h|v)\\}")))
            << key.toStdString() << ": " << text.toStdString();
        // The sentence is placed after «Строка N: », so it continues a line and starts with a
        // small letter, unless it opens with a quoted name or word such as «else».
        EXPECT_TRUE(text.at(0).isLower() || text.startsWith(QString::fromUtf8("«")))
            << key.toStdString();
        // Only a full stop is refused. Rows that end in a question, like «может быть, вы имели в
        // виду «sum»?», pass.
        EXPECT_FALSE(text.endsWith('.')) << key.toStdString();
    }
}

// Each fixture is a small program with one beginner's mistake, compiled by the real checker
// with the real JDK; the first finding's place and row are what the pupil would see.
struct FixtureCase {
    // Name inside the diagnostics folder of the fixtures. It can matter to the result:
    // WrongName.java expects the complaint that a public class and its file are named differently.
    const char* file;
    int line;
    // Does not appear in the row, so a finding at the wrong place within the right line shows up
    // only through this value.
    int column;
    // The whole row, including the line number, which therefore has to agree with the line field.
    const char* row;
};

// Line and column belong to the first finding, so inserting even a blank line above the mistake in
// a fixture shifts the expected values. Some entries differ only in what selects the wording.
// IllegalCharacter, TypographicQuotes and InvisibleSpace each contain a character Java does not
// accept, but the invisible one is given as U+00A0 because quoting it would show nothing.
// NotInitialized and StringNotInitialized differ in the variable's type, which turns the suggested
// value from 0 into "". IncompatibleTypes, IncompatibleReturn and WrongArgumentType share one
// sentence for three places where a value is used.
const FixtureCase kFixtures[] = {
    {"AbstractInstance.java", 3, 20,
     "Строка 3: объект класса «Number» нельзя создать через new: класс абстрактный — возьмите один "
     "из его подклассов"},
    {"AlreadyDefined.java", 4, 13,
     "Строка 4: переменная «x» уже объявлена выше — дайте ей другое имя или уберите тип перед ней, "
     "чтобы просто присвоить новое значение"},
    {"BadOperands.java", 3, 25,
     "Строка 3: знак «-» нельзя применить к String и int — проверьте типы значений слева и справа"},
    {"BadUnaryOperand.java", 3, 21, "Строка 3: знак «!» нельзя применить к значению типа int"},
    {"BreakOutsideLoop.java", 3, 9, "Строка 3: «break» пишут только внутри цикла или switch"},
    {"CatchWithoutTry.java", 3, 9,
     "Строка 3: «catch» без «try» — перед ним должен стоять блок «try { ... }»"},
    {"ContinueOutsideLoop.java", 3, 9, "Строка 3: «continue» пишут только внутри цикла"},
    {"Cp1251Text.java", 2, 8,
     "Строка 2: в этой строке есть буквы не в кодировке UTF-8 — похоже, файл сохранён в cp1251; "
     "выберите «Утилиты» → «Преобразовать cp1251 в utf8»"},
    {"DeclarationNotAllowed.java", 4, 17,
     "Строка 4: здесь нельзя объявить переменную — возьмите команду в фигурные скобки «{ }»"},
    {"DivisionByZero.java", 3, 21,
     "Строка 3: деление на ноль — при запуске программа остановится с ошибкой"},
    {"DuplicateClass.java", 4, 1,
     "Строка 4: класс «DuplicateClass» уже есть — у двух классов не может быть одного имени"},
    {"ElseWithoutIf.java", 6, 9,
     "Строка 6: «else» без «if» — проверьте, что перед ним стоит «if (...) { ... }» и что после "
     "«if (...)» нет лишней точки с запятой"},
    {"EmptyCharLiteral.java", 3, 18,
     "Строка 3: пустые одинарные кавычки — внутри должен быть один символ, например ' '"},
    {"EmptyIf.java", 4, 19,
     "Строка 4: после «if (...)» стоит точка с запятой — из-за неё условие ничего не решает; "
     "уберите «;»"},
    {"ExtraBrace.java", 6, 1,
     "Строка 6: этот текст стоит вне класса — часто выше есть лишняя закрывающая скобка «}»; "
     "проверьте, что у каждой «{» есть своя «}»"},
    {"FallThrough.java", 7, 9,
     "Строка 7: перед этим case нет break — программа выполнит и его; допишите «break;» в конце "
     "предыдущего case, если так не задумано"},
    {"FinalAssigned.java", 4, 9,
     "Строка 4: переменная «x» объявлена final, её нельзя менять — уберите final или не "
     "присваивайте ей новое значение"},
    {"FinalAssignedTwice.java", 5, 9,
     "Строка 5: переменной «x» с final значение уже дали — второй раз присвоить нельзя"},
    {"IdentifierExpected.java", 2, 23,
     "Строка 2: здесь должно стоять имя — или эта команда оказалась вне метода: команды пишут "
     "только внутри метода, например внутри main"},
    {"IllegalCharacter.java", 3, 19,
     "Строка 3: символ «#» не может стоять в программе на Java — удалите его; кавычки для текста "
     "пишут так: \"...\""},
    {"IllegalEscape.java", 3, 32,
     "Строка 3: после «\\» в строке стоит буква, которая так не пишется — чтобы получить сам знак "
     "«\\», поставьте два: «\\\\»"},
    {"IllegalStartOfExpression.java", 3, 17,
     "Строка 3: перед «;» не хватает значения — допишите его, например число или имя переменной"},
    {"DoubleOperator.java", 3, 21,
     "Строка 3: здесь не может начинаться выражение — проверьте, не пропущено ли что-то перед этим "
     "местом и нет ли лишней скобки"},
    {"IncompatibleReturn.java", 3, 16,
     "Строка 3: здесь нужно значение типа int, а стоит String — проверьте, что вы сюда кладёте, и "
     "тип переменной"},
    {"IncompatibleTypes.java", 3, 17,
     "Строка 3: здесь нужно значение типа int, а стоит String — проверьте, что вы сюда кладёте, и "
     "тип переменной"},
    {"IntNotObject.java", 4, 18,
     "Строка 4: у значения типа int нет методов и полей (это не объект) — точку после него ставить "
     "нельзя"},
    {"LossyConversion.java", 3, 17,
     "Строка 3: значение типа double не помещается в int без потерь (например, пропадёт дробная "
     "часть) — поменяйте тип переменной или напишите (int) перед значением"},
    {"MethodAlreadyDefined.java", 5, 17,
     "Строка 5: метод «hello()» с такими же параметрами уже есть — переименуйте один из них"},
    {"MethodInMethod.java", 3, 9,
     "Строка 3: здесь начинается новый метод, а предыдущий ещё не закрыт: метод нельзя объявлять "
     "внутри другого метода — поставьте «}» в конце предыдущего метода"},
    {"MissingAbstractMethod.java", 1, 8,
     "Строка 1: класс «MissingAbstractMethod» должен содержать метод «run()» из «Runnable» — "
     "напишите этот метод в классе"},
    {"MissingMethodBody.java", 2, 17,
     "Строка 2: у метода нет тела — уберите «;» после скобок и напишите тело в «{ }»"},
    {"MissingParen.java", 3, 36,
     "Строка 3: здесь не хватает закрывающей скобки «)» — у каждой «(» должна быть своя «)»"},
    {"MissingReturn.java", 4, 5,
     "Строка 4: метод должен вернуть значение, но может дойти до конца без return — добавьте в "
     "конце метода return с результатом"},
    {"MissingReturnType.java", 2, 12,
     "Строка 2: у метода не указан тип результата — напишите перед именем void (если метод ничего "
     "не возвращает) или тип, например int; если это конструктор, его имя должно совпадать с "
     "именем класса"},
    {"MissingSemicolon.java", 3, 18, "Строка 3: после этого места нужна точка с запятой «;»"},
    {"NoMatchingOverload.java", 3, 21,
     "Строка 3: ни один вариант метода «max» не подходит к значениям (String,int) — есть такие: "
     "«max(int,int)», «max(long,long)», «max(float,float)», «max(double,double)»; проверьте типы и "
     "число значений в скобках"},
    {"NonStaticField.java", 5, 9,
     "Строка 5: поле «count» не static, а используется в static-методе (например, в main) — "
     "допишите к нему слово static или обращайтесь к нему через объект"},
    {"NonStaticMethod.java", 6, 9,
     "Строка 6: метод «hello()» не static, а вызывается из static-метода (например, из main) — "
     "допишите к нему слово static или вызовите его у объекта"},
    {"NotAStatement.java", 4, 11,
     "Строка 4: это не команда: такое выражение ничего не делает — может быть, вы хотели сохранить "
     "результат, например «x = x + 1;»"},
    {"NotAnArray.java", 4, 18,
     "Строка 4: квадратные скобки «[ ]» ставят после массива, а здесь int — проверьте имя массива"},
    {"NotInitialized.java", 4, 28,
     "Строка 4: переменной «x» ещё не дали значения — присвойте ей значение до того, как её "
     "использовать, например «x = 0;»"},
    {"StringNotInitialized.java", 4, 28,
     "Строка 4: переменной «s» ещё не дали значения — присвойте ей значение до того, как её "
     "использовать, например «s = \"\";»"},
    {"NumberTooLarge.java", 3, 17,
     "Строка 3: число 3000000000 слишком большое для int — для больших чисел допишите в конце "
     "букву L и возьмите тип long"},
    {"OrphanedCase.java", 3, 9,
     "Строка 3: «case» можно писать только внутри switch — проверьте фигурные скобки вокруг"},
    {"OrphanedElse.java", 8, 9,
     "Строка 8: этот код стоит не на своём месте — наверное, он оказался вне метода; проверьте "
     "фигурные скобки «{ }» выше"},
    {"PrematureEnd.java", 4, 6,
     "Строка 4: файл закончился раньше, чем нужно — скорее всего, не хватает закрывающей фигурной "
     "скобки «}»"},
    {"ReturnOutsideMethod.java", 3, 9,
     "Строка 3: «return» стоит вне метода — его пишут только внутри метода"},
    {"ReturnValueFromVoid.java", 3, 16,
     "Строка 3: метод объявлен как void и ничего не возвращает — уберите значение после return или "
     "напишите тип результата вместо void"},
    {"ReturnWithoutValue.java", 3, 9,
     "Строка 3: метод должен вернуть значение типа int — напишите после return, что вернуть"},
    {"StringCompare.java", 4, 15,
     "Строка 4: значения типов String и int нельзя сравнить через «==» — проверьте типы; строки "
     "сравнивают так: s.equals(t)"},
    {"TryWithoutCatch.java", 3, 9,
     "Строка 3: после блока «try» нужен «catch (...) { ... }» или «finally { ... }»"},
    {"TypeInCall.java", 7, 27,
     "Строка 7: тип здесь писать не нужно: в скобках при вызове метода пишут значения или "
     "переменные, например «twice(x)», а не «twice(int x)»"},
    {"UncaughtException.java", 3, 21,
     "Строка 3: здесь может произойти исключение InterruptedException — возьмите эту команду в "
     "«try { ... } catch (InterruptedException e) { ... }» или допишите к методу «throws "
     "InterruptedException»"},
    {"UnclosedCharLiteral.java", 3, 18,
     "Строка 3: символ не закрыт — в одинарных кавычках пишут ровно один символ, например 'a'; для "
     "текста нужны двойные кавычки \"...\""},
    {"UnclosedComment.java", 2, 5,
     "Строка 2: комментарий «/*» не закрыт — поставьте «*/» там, где он кончается"},
    {"UnclosedString.java", 3, 28,
     "Строка 3: строка не закрыта — поставьте закрывающую кавычку «\"» в этой же строке"},
    {"UnknownClass.java", 3, 9,
     "Строка 3: класс «Strin» не найден — может быть, вы имели в виду «String»?"},
    {"UnknownMethod.java", 3, 9,
     "Строка 3: метод «prnt» не найден — проверьте написание (большие и маленькие буквы "
     "различаются) или напишите такой метод"},
    {"UnknownMethodOfString.java", 4, 18,
     "Строка 4: у «s» (тип String) нет метода «lenght» — может быть, вы имели в виду «length»?"},
    {"UnknownPackage.java", 1, 18,
     "Строка 1: пакета «java.utill» нет — проверьте, как написан import"},
    {"UnknownVariable.java", 4, 28,
     "Строка 4: переменная «y» не объявлена — проверьте написание или объявите её"},
    {"UnreachableStatement.java", 4, 9,
     "Строка 4: до этой строки программа никогда не дойдёт (выше стоит return, break или "
     "бесконечный цикл) — уберите её или перенесите выше"},
    {"VoidValue.java", 6, 33,
     "Строка 6: метод ничего не возвращает (void), поэтому его результат нельзя напечатать или "
     "сохранить — вызовите его отдельной командой"},
    {"VariableOutOfScope.java", 7, 28,
     "Строка 7: переменная «totl» не объявлена — проверьте написание или объявите её"},
    {"WrongArgumentCount.java", 7, 17,
     "Строка 7: метод «add» ждёт в скобках (int,int), а передано (int) — проверьте число и типы "
     "значений"},
    {"WrongArgumentType.java", 7, 23,
     "Строка 7: здесь нужно значение типа int, а стоит String — проверьте, что вы сюда кладёте, и "
     "тип переменной"},
    {"WrongConstructorArguments.java", 6, 39,
     "Строка 6: чтобы создать объект «WrongConstructorArguments», в скобках нужно передать (int), "
     "а передано (ничего) — проверьте число и типы значений"},
    {"WrongName.java", 1, 8,
     "Строка 1: публичный класс «Hello» должен лежать в файле «Hello.java» — переименуйте класс "
     "или сохраните файл под этим именем"},
    {"InnerFromMain.java", 7, 19,
     "Строка 7: класс «Point» объявлен внутри другого класса без слова static, поэтому из "
     "static-метода (например, из main) его объект создать нельзя — напишите «static class "
     "Point»"},
    {"LowerCaseSystem.java", 3, 15,
     "Строка 3: имя «system» не найдено — может быть, вы имели в виду «System»?"},
    {"StringLengthField.java", 4, 18,
     "Строка 4: «length» — это метод, а не переменная: после имени нужны скобки — «length()»"},
    {"ArrayLengthCall.java", 4, 18,
     "Строка 4: «length» — это не метод: скобки после него не нужны — пишите просто «length»"},
    {"LongToInt.java", 4, 17,
     "Строка 4: значение типа long может не поместиться в int: у int меньше диапазон чисел — "
     "поменяйте тип переменной на long или, если число точно поместится, напишите (int) перед "
     "значением"},
    {"TypographicQuotes.java", 3, 28,
     "Строка 3: символ ««» не может стоять в программе на Java — удалите его; кавычки для текста "
     "пишут так: \"...\""},
    {"InvisibleSpace.java", 3, 12,
     "Строка 3: здесь стоит невидимый символ U+00A0 (он попадает в код при копировании из "
     "браузера или документа) — сотрите это место и наберите его заново"},
    {"ModifierInMethod.java", 3, 9,
     "Строка 3: слово «static» внутри метода писать нельзя: у переменных внутри метода не бывает "
     "public, private и static — уберите его или объявите переменную вне метода, как поле класса"},
    {"MisspeltVariable.java", 5, 13,
     "Строка 5: переменная «summ» не объявлена — может быть, вы имели в виду «sum»?"},
    {"MisspeltMethod.java", 7, 28,
     "Строка 7: метод «sqaure» не найден — может быть, вы имели в виду «square»?"},
    {"PrimitiveTypeArgument.java", 5, 19,
     "Строка 5: в угловых скобках «< >» нельзя писать int — пишите класс-обёртку: Integer вместо "
     "int, Double вместо double, Character вместо char, Boolean вместо boolean"},
    {"PrivateMember.java", 8, 10,
     "Строка 8: «size» объявлен private в классе «Box» — снаружи этого класса к нему обращаться "
     "нельзя; вызовите метод класса, который его возвращает или меняет, или уберите private"},
    {"LambdaChangesLocal.java", 5, 47,
     "Строка 5: переменную «count» меняют, поэтому внутри лямбды или вложенного класса её брать "
     "нельзя — скопируйте значение в новую переменную, которую больше не меняют, и используйте её"},
    {"NeverThrown.java", 7, 11,
     "Строка 7: в блоке try не может произойти исключение IOException, поэтому ловить его нельзя "
     "— уберите этот catch или поменяйте в нём тип исключения"},
    {"AssignToExpression.java", 4, 11,
     "Строка 4: слева от «=» (и рядом с «++» или «--») должна стоять переменная, а здесь "
     "выражение — например, вместо «x + 1 = 5» напишите «x = 5 - 1»"},
    {"ArraySizeMissing.java", 3, 28,
     "Строка 3: не указан размер массива — напишите его в скобках, например «new int[10]», или "
     "перечислите значения: «new int[] {1, 2, 3}»"},
    {"ArraySizeAndValues.java", 3, 30,
     "Строка 3: у массива указаны и размер, и значения — оставьте что-то одно: «new int[] {1, 2, "
     "3}» или «new int[3]»"},
    {"CharLiteralLineEnd.java", 3, 18,
     "Строка 3: одинарная кавычка не закрыта до конца строки — поставьте «'» сразу после символа, "
     "например 'a'; для текста нужны двойные кавычки \"...\""},
    {"DuplicateCase.java", 7, 9,
     "Строка 7: такой case уже есть выше — у каждого case в switch должно быть своё значение"},
    {"FinalFieldNotSet.java", 2, 15,
     "Строка 2: полю «size» с final не дали значения — присвойте его сразу («final int size = 0;» "
     "— с нужным типом) или в конструкторе"},
    {"DeprecatedForRemoval.java", 3, 21,
     "Строка 3: «Integer(int)» из «Integer» устарел и скоро будет удалён из Java — замените его; "
     "например, вместо «new Integer(5)» пишут просто 5 или Integer.valueOf(5)"},
    {"OverrideTypo.java", 2, 5,
     "Строка 2: над методом стоит @Override, но у родительского класса или интерфейса нет метода "
     "с таким именем и параметрами — может быть, вы имели в виду «toString»?"},
    {"BadNumber.java", 3, 20,
     "Строка 3: число с точкой или буквой e записано неверно — правильно так: 1.5 или 1.5e3"},
    {"UndefinedLabel.java", 5, 17,
     "Строка 5: метки «outer» нет — метку пишут перед циклом, например «outer: for (...)»"},
    {"NoMatchingConstructor.java", 9, 35,
     "Строка 9: объект «NoMatchingConstructor» нельзя создать с такими значениями (boolean) — есть "
     "такие варианты: «NoMatchingConstructor(int,int)», «NoMatchingConstructor(String,int)»; "
     "проверьте типы и число значений в скобках"},
    {"MissingImport.java", 3, 9,
     "Строка 3: класс «Scanner» не найден: он лежит в пакете, который надо подключить — допишите "
     "в начало файла «import java.util.Scanner;»"},
};

// One client serves the whole table, and each outcome is awaited before the next request is made.
// The ASSERT checks leave the test at once, so fixtures after a failing one are not run; a
// mismatch in an EXPECT lets the loop go on.
TEST(DiagnosticTextsTest, FixturesCompiledByTheRealCheckerGiveTheirRows) {
    CheckerClient client;
    useRealChecker(client);
    for (const FixtureCase& c : kFixtures) {
        // OMBREL_FIXTURES_DIR has to be defined as a string literal, because it is joined to the
        // text after it at compile time.
        const QString path = QStringLiteral(OMBREL_FIXTURES_DIR "/diagnostics/") + c.file;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        // The file's bytes are handed over as read, without decoding them here. Cp1251Text.java
        // relies on this: its row is about letters that are not UTF-8, and a conversion to QString
        // on the way would already have replaced them.
        const CheckOutcome outcome = checkAndWait(client, requestFor(path, file.readAll()));
        // No answer at all is a different failure from a wrong one, so the reason kept in
        // unavailable is printed. The check also has to come before answer is dereferenced.
        ASSERT_TRUE(outcome.answer) << c.file << ": " << outcome.unavailable.toStdString();
        // first() below must not be called on an empty list, so this has to be an ASSERT.
        ASSERT_FALSE(outcome.answer->diagnostics.isEmpty()) << c.file;
        // Later findings are ignored, since one mistake can make javac report follow-on errors.
        // The reference points into outcome and is valid only within this pass of the loop.
        const Diagnostic& first = outcome.answer->diagnostics.first();
        EXPECT_EQ(first.line, c.line) << c.file;
        EXPECT_EQ(first.column, c.column) << c.file;
        // On a mismatch the key and arguments are printed too, because they are what the sentence
        // is chosen from; they show whether javac reported something else or the table's wording
        // differs.
        EXPECT_EQ(diagnosticRowText(first), QString::fromUtf8(c.row))
            << c.file << " " << first.key.toStdString() << " "
            << first.args.join('|').toStdString();
    }
}

// javac overflows its own stack on such texts and stops without a finding; the pupil must
// see why instead of an empty list.
TEST(DiagnosticTextsTest, WhenJavacGivesUpOneRowSaysWhy) {
    // The source looks flat, but to the parser each "else if" is a statement inside the else of
    // the one before it, so the depth of the tree grows with the length of the chain.
    QByteArray chain =
        "public class Chain {\n    static int f(int x) {\n        if (x == 0) return 0;\n";
    // Runs from 1 to 4999, which gives 4999 branches below the first if. Each compares with a
    // different number, and with the closing return the method is ordinary valid Java, so its size
    // is the only obstacle.
    for (int i = 1; i < 5000; ++i)
        chain += "        else if (x == " + QByteArray::number(i) + ") return 1;\n";
    chain += "        return -1;\n    }\n}\n";
    // The same difficulty inside a single expression: x wrapped in 4000 balanced pairs of
    // parentheses.
    const QByteArray nesting =
        "public class Nesting {\n    static int f(int x) {\n        return " +
        QByteArray(4000, '(') + "x" + QByteArray(4000, ')') + ";\n    }\n}\n";
    const QString why = QString::fromUtf8(
        "Строка 1: компилятор не смог разобрать программу до конца: в ней слишком много частей, "
        "вложенных одна в другую (например, очень длинная цепочка «else if» или много скобок "
        "одна в другой) — разбейте это место на методы или замените цепочку массивом или switch");
    CheckerClient client;
    useRealChecker(client);
    // The texts go to the checker from memory; this test writes nothing to these paths. The file
    // names still match the public classes, which avoids the error about a wrongly named file.
    // std::pair deduces its types by value, so the const on nesting is dropped and both elements
    // have the one type that the braced list needs.
    for (const auto& [file, text] :
         {std::pair{"/tmp/Chain.java", chain}, std::pair{"/tmp/Nesting.java", nesting}}) {
        SCOPED_TRACE(file);
        const CheckOutcome outcome = checkAndWait(client, requestFor(file, text));
        // An overflow inside javac must still lead to an answer, not to an unavailable checker. As
        // both texts use the same client, the second pass also shows that it goes on working after
        // the first overflow.
        ASSERT_TRUE(outcome.answer) << outcome.unavailable.toStdString();
        EXPECT_FALSE(outcome.answer->compiled);
        // Exactly one finding is expected, the explanation itself. This is an ASSERT because the
        // lines below read element 0.
        ASSERT_EQ(outcome.answer->diagnostics.size(), 1);
        // The row has to count as an error, in keeping with compiled being false: a mere warning
        // would suggest that the program can be run.
        EXPECT_TRUE(outcome.answer->diagnostics[0].isError());
        EXPECT_EQ(diagnosticRowText(outcome.answer->diagnostics[0]), why);
    }
}

} // namespace
