#include "check/DiagnosticTexts.h"

#include <QHash>
#include <QRegularExpression>

namespace {

struct Entry {
    const char* key;
    const char* text;
};

// Sources: the messages beginners meet most (Altadmri and Brown 2015, Becker et al. 2016) and
// javac's own compiler.properties. A text names what is wrong first, then what to try.
const Entry kTexts[] = {
    // Missing pieces and brackets.
    {"compiler.err.expected/;", "после этого места нужна точка с запятой «;»"},
    {"compiler.err.expected/)",
     "здесь не хватает закрывающей скобки «)» — у каждой «(» должна быть своя «)»"},
    {"compiler.err.expected/(", "здесь нужна открывающая скобка «(»"},
    {"compiler.err.expected/]", "здесь не хватает закрывающей скобки «]»"},
    {"compiler.err.expected/{", "здесь нужна открывающая фигурная скобка «{»"},
    {"compiler.err.expected/}", "здесь не хватает закрывающей фигурной скобки «}»"},
    {"compiler.err.expected/=", "здесь нужен знак «=»"},
    {"compiler.err.expected/token.identifier",
     "здесь должно стоять имя — или эта команда оказалась вне метода: команды пишут только "
     "внутри метода, например внутри main"},
    {"compiler.err.expected", "здесь не хватает «{0}» — допишите его"},
    {"compiler.err.expected2", "здесь не хватает «{0}» или «{1}»"},
    {"compiler.err.expected3", "здесь не хватает «{0}», «{1}» или «{2}»"},
    {"compiler.err.expected4",
     "этот текст стоит вне класса — часто выше есть лишняя закрывающая скобка «}»; проверьте, "
     "что у каждой «{» есть своя «}»"},
    {"compiler.err.premature.eof",
     "файл закончился раньше, чем нужно — скорее всего, не хватает закрывающей фигурной "
     "скобки «}»"},
    {"compiler.err.illegal.start.of.expr",
     "здесь не может начинаться выражение — проверьте, не пропущено ли что-то перед этим местом "
     "и нет ли лишней скобки; метод нельзя объявлять внутри другого метода"},
    {"compiler.err.illegal.start.of.type",
     "этот код стоит не на своём месте — наверное, он оказался вне метода; проверьте фигурные "
     "скобки «{ }» выше"},
    {"compiler.err.not.stmt",
     "это не команда: такое выражение ничего не делает — может быть, вы хотели сохранить "
     "результат, например «x = x + 1;»"},
    {"compiler.err.dot.class.expected",
     "тип здесь писать не нужно: в скобках при вызове метода пишут значения или переменные, "
     "например «twice(x)», а не «twice(int x)»"},
    {"compiler.err.variable.not.allowed",
     "здесь нельзя объявить переменную — возьмите команду в фигурные скобки «{ }»"},
    {"compiler.err.invalid.meth.decl.ret.type.req",
     "у метода не указан тип результата — напишите перед именем void (если метод ничего не "
     "возвращает) или тип, например int; если это конструктор, его имя должно совпадать с "
     "именем класса"},
    {"compiler.err.missing.meth.body.or.decl.abstract",
     "у метода нет тела — уберите «;» после скобок и напишите тело в «{ }»"},
    {"compiler.err.else.without.if",
     "«else» без «if» — проверьте, что перед ним стоит «if (...) { ... }» и что после "
     "«if (...)» нет лишней точки с запятой"},
    {"compiler.err.catch.without.try",
     "«catch» без «try» — перед ним должен стоять блок «try { ... }»"},
    {"compiler.err.try.without.catch.finally.or.resource.decls",
     "после блока «try» нужен «catch (...) { ... }» или «finally { ... }»"},
    {"compiler.err.orphaned",
     "«{0}» можно писать только внутри switch — проверьте фигурные скобки вокруг"},

    // Literals and characters.
    {"compiler.err.unclosed.str.lit",
     "строка не закрыта — поставьте закрывающую кавычку «\"» в этой же строке"},
    {"compiler.err.unclosed.char.lit",
     "символ не закрыт — в одинарных кавычках пишут ровно один символ, например 'a'; для "
     "текста нужны двойные кавычки \"...\""},
    {"compiler.err.empty.char.lit",
     "пустые одинарные кавычки — внутри должен быть один символ, например ' '"},
    {"compiler.err.unclosed.comment",
     "комментарий «/*» не закрыт — поставьте «*/» там, где он кончается"},
    {"compiler.err.illegal.char",
     "символ «{0}» не может стоять в программе на Java — удалите его; кавычки для текста "
     "пишут так: \"...\""},
    {"compiler.err.illegal.esc.char",
     "после «\\» в строке стоит буква, которая так не пишется — чтобы получить сам знак «\\», "
     "поставьте два: «\\\\»"},
    {"compiler.err.int.number.too.large",
     "число {0} слишком большое для int — для больших чисел допишите в конце букву L и "
     "возьмите тип long"},
    {"compiler.err.illegal.char.for.encoding",
     "в этой строке есть буквы не в кодировке UTF-8 — похоже, файл сохранён в cp1251; "
     "выберите «Утилиты» → «Преобразовать cp1251 в utf8»"},

    // Names that cannot be found.
    {"compiler.err.cant.resolve.location/kindname.variable",
     "переменная «{1}» не объявлена — проверьте написание или объявите её"},
    {"compiler.err.cant.resolve.location/kindname.class",
     "класс «{1}» не найден — проверьте написание (большие и маленькие буквы различаются) или "
     "добавьте нужный import"},
    {"compiler.err.cant.resolve.location",
     "«{1}» не найден — проверьте написание: большие и маленькие буквы различаются"},
    {"compiler.err.cant.resolve.location.args/compiler.misc.location.1",
     "у «{6}» (тип {7}) нет метода «{1}» — проверьте написание: большие и маленькие буквы "
     "различаются"},
    {"compiler.err.cant.resolve.location.args",
     "метод «{1}» не найден — проверьте написание (большие и маленькие буквы различаются) или "
     "напишите такой метод"},
    {"compiler.err.cant.resolve/kindname.variable",
     "переменная «{1}» не объявлена — проверьте написание или объявите её"},
    {"compiler.err.cant.resolve", "«{1}» не найден — проверьте написание"},
    {"compiler.err.cant.resolve.args", "метод «{1}» не найден — проверьте написание"},
    {"compiler.err.doesnt.exist", "пакета «{0}» нет — проверьте, как написан import"},

    // Types that do not fit.
    {"compiler.err.prob.found.req/compiler.misc.possible.loss.of.precision",
     "значение типа {1} не помещается в {2} без потерь (например, пропадёт дробная часть) — "
     "поменяйте тип переменной или напишите ({2}) перед значением"},
    {"compiler.err.prob.found.req/compiler.misc.inconvertible.types",
     "здесь нужно значение типа {2}, а стоит {1} — проверьте, что вы сюда кладёте, и тип "
     "переменной"},
    {"compiler.err.prob.found.req/compiler.misc.unexpected.ret.val",
     "метод объявлен как void и ничего не возвращает — уберите значение после return или "
     "напишите тип результата вместо void"},
    {"compiler.err.prob.found.req/compiler.misc.missing.ret.val",
     "метод должен вернуть значение типа {1} — напишите после return, что вернуть"},
    {"compiler.err.prob.found.req",
     "типы не совпадают — проверьте, что значение подходит к тому месту, куда его кладут"},
    {"compiler.err.operator.cant.be.applied.1/==",
     "значения типов {1} и {2} нельзя сравнить через «==» — проверьте типы; строки сравнивают "
     "так: s.equals(t)"},
    {"compiler.err.operator.cant.be.applied.1",
     "знак «{0}» нельзя применить к {1} и {2} — проверьте типы значений слева и справа"},
    {"compiler.err.operator.cant.be.applied", "знак «{0}» нельзя применить к значению типа {1}"},
    {"compiler.err.incomparable.types", "значения типов {0} и {1} нельзя сравнить"},
    {"compiler.err.cant.deref",
     "у значения типа {0} нет методов и полей (это не объект) — точку после него ставить нельзя"},
    {"compiler.err.array.req.but.found",
     "квадратные скобки «[ ]» ставят после массива, а здесь {0} — проверьте имя массива"},
    {"compiler.err.void.not.allowed.here",
     "метод ничего не возвращает (void), поэтому его результат нельзя напечатать или "
     "сохранить — вызовите его отдельной командой"},
    {"compiler.err.abstract.cant.be.instantiated",
     "объект класса «{0}» нельзя создать через new: класс абстрактный — возьмите один из его "
     "подклассов"},

    // Methods and their calls.
    {"compiler.err.missing.ret.stmt",
     "метод должен вернуть значение, но может дойти до конца без return — добавьте в конце "
     "метода return с результатом"},
    {"compiler.err.ret.outside.meth", "«return» стоит вне метода — его пишут только внутри метода"},
    {"compiler.err.cant.apply.symbol/kindname.constructor",
     "чтобы создать объект «{1}», в скобках нужно передать ({2}), а передано ({3}) — проверьте "
     "число и типы значений"},
    {"compiler.err.cant.apply.symbol",
     "метод «{1}» ждёт в скобках ({2}), а передано ({3}) — проверьте число и типы значений"},
    {"compiler.err.cant.apply.symbols",
     "ни один вариант метода «{1}» не подходит к значениям ({2}) — проверьте типы и число "
     "значений в скобках"},
    {"compiler.err.non-static.cant.be.ref/kindname.method",
     "метод «{1}» не static, а вызывается из static-метода (например, из main) — допишите к "
     "нему слово static или вызовите его у объекта"},
    {"compiler.err.non-static.cant.be.ref",
     "поле «{1}» не static, а используется в static-методе (например, в main) — допишите к "
     "нему слово static или обращайтесь к нему через объект"},
    {"compiler.err.does.not.override.abstract",
     "класс «{0}» должен содержать метод «{1}» из «{2}» — напишите этот метод в классе"},
    {"compiler.err.unreported.exception.need.to.catch.or.throw",
     "здесь может произойти исключение {0} — возьмите эту команду в «try { ... } catch ({0} e) "
     "{ ... }» или допишите к методу «throws {0}»"},

    // Declarations.
    {"compiler.err.already.defined/kindname.method",
     "метод «{1}» с такими же параметрами уже есть — переименуйте один из них"},
    {"compiler.err.already.defined", "«{1}» уже объявлен в «{3}» — выберите другое имя"},
    {"compiler.err.already.defined/kindname.variable",
     "переменная «{1}» уже объявлена выше — дайте ей другое имя или уберите тип перед ней, чтобы "
     "просто "
     "присвоить новое значение"},
    {"compiler.err.duplicate.class",
     "класс «{0}» уже есть — у двух классов не может быть одного имени"},
    {"compiler.err.class.public.should.be.in.file",
     "публичный класс «{1}» должен лежать в файле «{1}.java» — переименуйте класс или "
     "сохраните файл под этим именем"},
    {"compiler.err.var.might.not.have.been.initialized",
     "переменной «{0}» ещё не дали значения — присвойте ей значение до того, как её "
     "использовать, например «{0} = 0;»"},
    {"compiler.err.cant.assign.val.to.final.var",
     "переменная «{0}» объявлена final, её нельзя менять — уберите final или не присваивайте "
     "ей новое значение"},
    {"compiler.err.var.might.already.be.assigned",
     "переменной «{0}» с final значение уже дали — второй раз присвоить нельзя"},
    {"compiler.err.unreachable.stmt",
     "до этой строки программа никогда не дойдёт (выше стоит return, break или бесконечный "
     "цикл) — уберите её или перенесите выше"},
    {"compiler.err.break.outside.switch.loop", "«break» пишут только внутри цикла или switch"},
    {"compiler.err.cont.outside.loop", "«continue» пишут только внутри цикла"},
    {"compiler.err.mod.not.allowed.here", "слово «{0}» здесь не разрешено — уберите его"},

    // Warnings: the program compiles, but probably does not do what was meant.
    {"compiler.warn.empty.if",
     "после «if (...)» стоит точка с запятой — из-за неё условие ничего не решает; уберите «;»"},
    {"compiler.warn.possible.fall-through.into.case",
     "перед этим case нет break — программа выполнит и его; допишите «break;» в конце "
     "предыдущего case, если так не задумано"},
    {"compiler.warn.div.zero", "деление на ноль — при запуске программа остановится с ошибкой"},
};

// Arguments that are javac's words rather than the pupil's names.
const Entry kWords[] = {
    {"compiler.misc.no.args", "ничего"},
    {"kindname.variable", "переменная"},
    {"kindname.method", "метод"},
    {"kindname.class", "класс"},
    {"kindname.constructor", "конструктор"},
    {"kindname.interface", "интерфейс"},
    {"kindname.package", "пакет"},
};

template <size_t N> QHash<QString, QString> hashOf(const Entry (&entries)[N]) {
    QHash<QString, QString> hash;
    for (const Entry& e : entries)
        hash.insert(QString::fromUtf8(e.key), QString::fromUtf8(e.text));
    return hash;
}

const QHash<QString, QString>& texts() {
    static const QHash<QString, QString> hash = hashOf(kTexts);
    return hash;
}

const QHash<QString, QString>& words() {
    static const QHash<QString, QString> hash = hashOf(kWords);
    return hash;
}

// Fills {n} from the arguments; '' when the text needs an argument the finding lacks.
QString fill(const QString& pattern, const QStringList& args) {
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\d+)\\}"));
    QString result;
    int last = 0;
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int index = m.captured(1).toInt();
        if (index >= args.size())
            return QString();
        result += pattern.mid(last, m.capturedStart() - last);
        result += words().value(args[index], args[index]);
        last = m.capturedEnd();
    }
    return result + pattern.mid(last);
}

} // namespace

namespace DiagnosticTexts {

QString explanation(const Diagnostic& diagnostic) {
    for (const QString& arg : diagnostic.args) {
        const auto it = texts().find(diagnostic.key + '/' + arg);
        if (it != texts().end())
            if (QString text = fill(*it, diagnostic.args); !text.isEmpty())
                return text;
    }
    const auto it = texts().find(diagnostic.key);
    return it == texts().end() ? QString() : fill(*it, diagnostic.args);
}

QStringList keys() {
    QStringList all;
    for (const Entry& e : kTexts)
        all << QString::fromUtf8(e.key);
    return all;
}

} // namespace DiagnosticTexts

QString diagnosticRowText(const Diagnostic& diagnostic) {
    QString text = DiagnosticTexts::explanation(diagnostic);
    if (text.isEmpty())
        text = diagnostic.message.simplified(); // javac's lines, joined into one
    if (text.isEmpty())
        text = diagnostic.key;
    QString where = QStringLiteral("Строка %1").arg(diagnostic.line);
    if (!diagnostic.file.isEmpty())
        where += QStringLiteral(" в %1").arg(diagnostic.file.section('/', -1));
    return where + QStringLiteral(": ") + text;
}
