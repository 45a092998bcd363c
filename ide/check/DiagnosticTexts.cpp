/*
 * Turns one javac finding into the Russian row a pupil reads in the error list. Two constant
 * tables hold the wording: kTexts maps a key, optionally refined after a slash, to an explanation
 * with placeholders, and kWords maps javac's own words to Russian ones; each becomes a hash on
 * first use and does not change afterwards. diagnosticRowText asks explanation, which splits the
 * arguments with Finding, lets lookUp try keys from the most precise to the bare one, and has fill
 * complete the chosen text. An empty string means "no usable text" at each of these steps, so
 * control moves on to a coarser key and in the end to javac's message or key.
 */
#include "check/DiagnosticTexts.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// One row of either table below. Plain pointers to literals keep the tables constant data; QString
// objects are made from them when hashOf copies a table into its hash.
struct Entry {
    // In kTexts this is javac's key, or the key, a slash and a refinement. The refinement is a
    // hint name ("/ombrel.import"), one argument ("/kindname.variable") or two neighbouring
    // arguments ("/compiler.misc.possible.loss.of.precision/double"). lookUp builds the same
    // strings, so a refinement spelled differently from the argument or hint is never found. In
    // kWords it is the whole argument to be translated.
    const char* key;
    // In kTexts the text may hold {0}, {1} and so on for positions in the flattened argument list,
    // {h} for the values of a hint and {v} for a sample value. {h} and {v} can be filled only in
    // an entry refined by a hint name, because fill gets no hint otherwise. The first " — "
    // matters too: explanation cuts there when it has closer names to offer, so what is wrong has
    // to come before it and the advice after it.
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
     "и нет ли лишней скобки"},
    {"compiler.err.illegal.start.of.expr/ombrel.method.in.method",
     "здесь начинается новый метод, а предыдущий ещё не закрыт: метод нельзя объявлять внутри "
     "другого метода — поставьте «}» в конце предыдущего метода"},
    {"compiler.err.illegal.start.of.expr/ombrel.modifier",
     "слово «{h}» внутри метода писать нельзя: у переменных внутри метода не бывает public, "
     "private и static — уберите его или объявите переменную вне метода, как поле класса"},
    {"compiler.err.illegal.start.of.expr/ombrel.value.missing",
     "перед «{h}» не хватает значения — допишите его, например число или имя переменной"},
    {"compiler.err.illegal.start.of.expr/ombrel.array.braces",
     "значения в фигурных скобках без new пишут только при объявлении массива — напишите перед "
     "ними new и тип, например «new int[] {1, 2, 3}»"},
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
    {"compiler.err.duplicate.case.label",
     "такой case уже есть выше — у каждого case в switch должно быть своё значение"},
    {"compiler.err.duplicate.default.label", "«default» в этом switch уже есть — оставьте один"},
    {"compiler.err.switch.mixing.case.types",
     "в одном switch нельзя смешивать «case ... ->» и «case ...:» — пишите все case одинаково"},
    {"compiler.err.not.exhaustive",
     "switch должен дать значение при любом условии, а здесь учтены не все случаи — добавьте "
     "«default -> ...»"},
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
    {"compiler.err.illegal.char/ombrel.invisible",
     "здесь стоит невидимый символ {h} (он попадает в код при копировании из браузера или "
     "документа) — сотрите это место и наберите его заново"},
    {"compiler.err.illegal.line.end.in.char.lit",
     "одинарная кавычка не закрыта до конца строки — поставьте «'» сразу после символа, например "
     "'a'; для текста нужны двойные кавычки \"...\""},
    {"compiler.err.unclosed.text.block",
     "текстовый блок не закрыт — поставьте «\"\"\"» там, где текст кончается"},
    {"compiler.err.illegal.text.block.open",
     "после открывающих «\"\"\"» текст пишут со следующей строки — перенесите его на новую "
     "строку"},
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
    {"compiler.err.cant.resolve.location/ombrel.import",
     "класс «{1}» не найден: он лежит в пакете, который надо подключить — допишите в начало "
     "файла «import {h};»"},
    {"compiler.err.cant.resolve.location",
     "«{1}» не найден — проверьте написание: большие и маленькие буквы различаются"},
    {"compiler.err.cant.resolve.location.args/compiler.misc.location.1",
     "у «{6}» (тип {7}) нет метода «{1}» — проверьте написание: большие и маленькие буквы "
     "различаются"},
    {"compiler.err.cant.resolve.location.args",
     "метод «{1}» не найден — проверьте написание (большие и маленькие буквы различаются) или "
     "напишите такой метод"},
    {"compiler.err.cant.resolve.location/ombrel.is.method",
     "«{h}» — это метод, а не переменная: после имени нужны скобки — «{h}()»"},
    {"compiler.err.cant.resolve.location.args/ombrel.is.field",
     "«{h}» — это не метод: скобки после него не нужны — пишите просто «{h}»"},
    {"compiler.err.cant.resolve/kindname.variable",
     "переменная «{1}» не объявлена — проверьте написание или объявите её"},
    {"compiler.err.cant.resolve", "«{1}» не найден — проверьте написание"},
    {"compiler.err.cant.resolve.args", "метод «{1}» не найден — проверьте написание"},
    {"compiler.err.doesnt.exist", "пакета «{0}» нет — проверьте, как написан import"},
    {"compiler.err.doesnt.exist/ombrel.in.code",
     "имя «{h}» не найдено — проверьте написание: большие и маленькие буквы различаются"},
    {"compiler.err.report.access",
     "«{0}» объявлен private в классе «{2}» — снаружи этого класса к нему обращаться нельзя; "
     "вызовите метод класса, который его возвращает или меняет, или уберите private"},

    // Types that do not fit.
    {"compiler.err.prob.found.req/compiler.misc.possible.loss.of.precision",
     "значение типа {1} может не поместиться в {2}: у {2} меньше диапазон чисел — поменяйте тип "
     "переменной на {1} или, если число точно поместится, напишите ({2}) перед значением"},
    {"compiler.err.prob.found.req/compiler.misc.possible.loss.of.precision/double",
     "значение типа {1} не помещается в {2} без потерь (например, пропадёт дробная часть) — "
     "поменяйте тип переменной или напишите ({2}) перед значением"},
    {"compiler.err.prob.found.req/compiler.misc.possible.loss.of.precision/float",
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
    {"compiler.err.type.found.req/compiler.misc.type.req.ref",
     "в угловых скобках «< >» нельзя писать {0} — пишите класс-обёртку: Integer вместо int, "
     "Double вместо double, Character вместо char, Boolean вместо boolean"},
    {"compiler.err.unexpected.type",
     "слева от «=» (и рядом с «++» или «--») должна стоять переменная, а здесь выражение — "
     "например, вместо «x + 1 = 5» напишите «x = 5 - 1»"},
    {"compiler.err.array.dimension.missing",
     "не указан размер массива — напишите его в скобках, например «new int[10]», или "
     "перечислите значения: «new int[] {1, 2, 3}»"},
    {"compiler.err.illegal.array.creation.both.dimension.and.initialization",
     "у массива указаны и размер, и значения — оставьте что-то одно: «new int[] {1, 2, 3}» или "
     "«new int[3]»"},
    {"compiler.err.generic.array.creation",
     "массив с типом в угловых скобках создать нельзя — возьмите вместо массива ArrayList"},
    {"compiler.err.wrong.number.type.args",
     "в угловых скобках нужно указать столько типов: {0} — например «Map<String, Integer>»"},
    {"compiler.err.foreach.not.applicable.to.type",
     "цикл «for (... : ...)» перебирает только массивы и списки, а здесь {0} — для счёта "
     "пишите обычный цикл «for (int i = 0; i < n; i++)»"},
    {"compiler.err.cant.infer.local.var.type/compiler.misc.local.missing.init",
     "у «var {0}» нет значения, и Java не знает её тип — присвойте значение сразу («var {0} = "
     "0;») или напишите тип вместо var"},
    {"compiler.err.cant.infer.local.var.type",
     "по значению переменной «{0}» Java не может понять её тип — напишите тип вместо var"},
    {"compiler.err.restricted.type.not.allowed.here",
     "«{0}» можно писать только у переменных внутри метода — здесь напишите тип, например int "
     "или String"},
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
    {"compiler.err.cant.apply.symbols/kindname.constructor",
     "объект «{1}» нельзя создать с такими значениями ({2}) — проверьте типы и число значений в "
     "скобках"},
    {"compiler.err.cant.apply.symbols/ombrel.constructor.signature",
     "объект «{1}» нельзя создать с такими значениями ({2}) — есть такие варианты: «{h}»; "
     "проверьте типы и число значений в скобках"},
    {"compiler.err.cant.apply.symbols/ombrel.signature",
     "ни один вариант метода «{1}» не подходит к значениям ({2}) — есть такие: «{h}»; проверьте "
     "типы и число значений в скобках"},
    {"compiler.err.non-static.cant.be.ref/kindname.method",
     "метод «{1}» не static, а вызывается из static-метода (например, из main) — допишите к "
     "нему слово static или вызовите его у объекта"},
    {"compiler.err.non-static.cant.be.ref/ombrel.new.inner",
     "класс «{h}» объявлен внутри другого класса без слова static, поэтому из static-метода "
     "(например, из main) его объект создать нельзя — напишите «static class {h}»"},
    {"compiler.err.non-static.cant.be.ref/this",
     "в static-методе (например, в main) нет объекта «this» — создайте объект через new или "
     "сделайте нужные поля и методы static"},
    {"compiler.err.non-static.cant.be.ref",
     "поле «{1}» не static, а используется в static-методе (например, в main) — допишите к "
     "нему слово static или обращайтесь к нему через объект"},
    {"compiler.err.does.not.override.abstract",
     "класс «{0}» должен содержать метод «{1}» из «{2}» — напишите этот метод в классе"},
    {"compiler.err.except.never.thrown.in.try",
     "в блоке try не может произойти исключение {0}, поэтому ловить его нельзя — уберите этот "
     "catch или поменяйте в нём тип исключения"},
    {"compiler.err.cant.ref.non.effectively.final.var",
     "переменную «{0}» меняют, поэтому внутри лямбды или вложенного класса её брать нельзя — "
     "скопируйте значение в новую переменную, которую больше не меняют, и используйте её"},
    {"compiler.err.call.must.be.first.stmt.in.ctor",
     "вызов «{0}(...)» должен быть первой командой конструктора — перенесите его в начало"},
    {"compiler.err.no.intf.expected.here",
     "после extends пишут класс, а это интерфейс — для интерфейса пишите implements"},
    {"compiler.err.intf.expected.here",
     "после implements пишут интерфейс, а это класс — для класса пишите extends"},
    {"compiler.err.cant.inherit.from.final",
     "от класса «{0}» наследовать нельзя: он final — уберите «extends {0}»"},
    {"compiler.err.record.cannot.declare.instance.fields",
     "в record нельзя объявлять обычные поля — перенесите поле в скобки после имени record или "
     "сделайте его static"},
    {"compiler.err.method.does.not.override.superclass",
     "над методом стоит @Override, но у родительского класса или интерфейса нет метода с таким "
     "именем и параметрами — проверьте имя и параметры или уберите @Override"},
    {"compiler.err.enum.cant.be.instantiated",
     "объект перечисления (enum) нельзя создать через new — берите одно из его значений через "
     "точку, например «Color.RED»"},
    {"compiler.err.cant.apply.diamond",
     "по значениям в скобках Java не может понять тип для «{1}<>» — проверьте значения в "
     "скобках или напишите тип в угловых скобках"},
    {"compiler.err.break.outside.switch.expression",
     "из switch, который даёт значение, нельзя выйти через break — верните значение словом "
     "yield, например «yield 0;»"},
    {"compiler.err.switch.expression.empty", "в этом switch нет ни одного case — допишите case "
                                             "или default"},
    {"compiler.err.undef.label",
     "метки «{0}» нет — метку пишут перед циклом, например «{0}: for (...)»"},
    {"compiler.err.malformed.fp.lit",
     "число с точкой или буквой e записано неверно — правильно так: 1.5 или 1.5e3"},
    {"compiler.err.code.too.large",
     "метод слишком длинный для Java — разбейте его на несколько методов поменьше"},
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
     "использовать"},
    {"compiler.err.var.might.not.have.been.initialized/ombrel.type",
     "переменной «{0}» ещё не дали значения — присвойте ей значение до того, как её "
     "использовать, например «{0} = {v};»"},
    {"compiler.err.var.not.initialized.in.default.constructor",
     "полю «{0}» с final не дали значения — присвойте его сразу («final int {0} = 0;» — с "
     "нужным типом) или в конструкторе"},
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
    {"compiler.warn.has.been.deprecated.for.removal",
     "«{0}» из «{1}» устарел и скоро будет удалён из Java — замените его; например, вместо "
     "«new Integer(5)» пишут просто 5 или Integer.valueOf(5)"},

    // Newer Java: compact source files, records, sealed types, patterns in switch.
    {"compiler.err.class.method.or.field.expected",
     "этот текст стоит вне класса — часто выше есть лишняя закрывающая скобка «}»; проверьте, "
     "что у каждой «{» есть своя «}»"},
    {"compiler.err.statement.not.expected",
     "эта команда стоит вне метода — команды пишут только внутри метода, например внутри main"},
    {"compiler.err.implicit.class.does.not.have.main.method",
     "в файле без класса нет метода main, с которого начинается программа — напишите «void "
     "main() { ... }»"},
    {"compiler.err.implicit.class.should.not.have.package.declaration",
     "в файле без класса нельзя писать package — уберите строку с package или возьмите методы в "
     "«class ... { }»"},
    {"compiler.err.bad.file.name",
     "имя файла «{0}» не годится для программы на Java: в нём бывают только буквы, цифры и «_», "
     "и начинается оно с буквы — сохраните файл под другим именем, например «MyProg.java»"},
    {"compiler.err.cant.assign.val.to.var/final",
     "переменная «{1}» объявлена final, её нельзя менять — уберите final или не присваивайте ей "
     "новое значение"},
    {"compiler.err.cant.assign.val.to.var/static final",
     "«{1}» — постоянная (static final), её нельзя менять — уберите final или заведите для "
     "нового значения другую переменную"},
    {"compiler.err.cant.assign.val.to.var/ombrel.record.field",
     "поле «{1}» у record «{h}» менять нельзя: все поля record — final; создайте новый объект "
     "«new {h}(...)» с нужными значениями"},
    {"compiler.err.cant.assign.val.to.final.var/ombrel.record.field",
     "поле «{0}» у record «{h}» менять нельзя: все поля record — final; создайте новый объект "
     "«new {h}(...)» с нужными значениями"},
    {"compiler.err.cant.inherit.from.sealed",
     "«{0}» объявлен sealed: наследовать от него могут только типы из его списка permits — "
     "допишите этот тип в permits или уберите extends/implements"},
    {"compiler.err.non.sealed.sealed.or.final.expected",
     "тип, который наследует от sealed-типа, должен быть объявлен final, sealed или non-sealed — "
     "допишите перед ним, например, final"},
    {"compiler.err.pattern.dominated",
     "до этого case дело никогда не дойдёт: case выше уже ловит все такие значения — "
     "поставьте этот case выше"},
    {"compiler.err.unconditional.pattern.and.default",
     "в этом switch есть и case, который ловит все значения, и default — оставьте что-то одно"},
    {"compiler.err.duplicate.unconditional.pattern",
     "два case в этом switch ловят все значения — оставьте один"},
    {"compiler.err.guard.not.allowed",
     "«when» пишут только после образца с типом, например «case Integer i when i > 0» — у "
     "простого значения условия не бывает"},
    {"compiler.err.deconstruction.pattern.only.records",
     "разбирать на части в скобках можно только record, а «{0}» — не record; напишите, например, "
     "«case {0} x ->»"},
    {"compiler.err.incorrect.number.of.nested.patterns",
     "у record поля такие: ({0}), а в скобках образца ({1}) — напишите по одной части на каждое "
     "поле"},
    {"compiler.err.enum.label.must.be.enum.constant",
     "в switch по enum после case пишут одно из его значений, например «case RED»"},
    {"compiler.err.non.canonical.constructor.invoke.another.constructor",
     "у record «{0}» каждый другой конструктор начинается с вызова главного — напишите первой "
     "командой «this(...)» со значениями всех полей, например «this(x, 0);»"},
    {"compiler.err.first.statement.must.be.call.to.another.constructor",
     "у record «{0}» каждый другой конструктор начинается с вызова главного — напишите первой "
     "командой «this(...)» со значениями всех полей, например «this(x, 0);»"},
    {"compiler.err.illegal.char.literal.multiple.surrogates",
     "этот знак (например, эмодзи) не помещается в один char — возьмите его в двойные кавычки, "
     "как строку: String вместо char"},
    {"compiler.err.enum.label.must.be.unqualified.enum",
     "в switch по enum после case пишут только имя значения, без имени enum: «case RED», а не "
     "«case Color.RED»"},
    {"compiler.err.call.must.only.appear.in.ctor",
     "«super(...)» и «this(...)» вызывают только в конструкторе — уберите этот вызов"},
    {"compiler.err.extraneous.semicolon", "здесь лишняя точка с запятой «;» — уберите её"},
    {"compiler.err.illegal.digit.in.octal.literal",
     "число, которое начинается с 0, Java читает как восьмеричное, и цифр 8 и 9 в нём не бывает "
     "— уберите 0 в начале"},
    {"compiler.err.illegal.digit.in.binary.literal",
     "в числе, которое начинается с 0b, бывают только цифры 0 и 1"},

    // A form the chosen Java does not know: the one row the checker puts instead of javac's.
    {"ombrel.java.too.old/compact.source.file",
     "выбранная Java {2} не знает файлов без класса, где методы и main стоят прямо в файле: так "
     "пишут начиная с Java {1} — выберите JDK {1} в окне «Настройка» → «Параметры» или возьмите "
     "всё в «class ... { }»"},
    {"ombrel.java.too.old/instance.main",
     "выбранная Java {2} запускает только «public static void main(String[] args)», а main без "
     "«public static» или без «String[] args» запускается начиная с Java {1} — выберите JDK {1} "
     "в окне «Настройка» → «Параметры» или допишите main полностью"},
    {"ombrel.java.too.old",
     "выбранная Java {2} не знает этой записи: {0} — так пишут начиная с Java {1}; выберите JDK "
     "{1} в окне «Настройка» → «Параметры»"},
    {"ombrel.java.preview",
     "в Java {1} это пока только пробная возможность: {0} — без особых ключей javac её не "
     "принимает; напишите это место иначе"},

    // The compiler itself could not finish.
    {"ombrel.compiler.gave.up/StackOverflowError",
     "компилятор не смог разобрать программу до конца: в ней слишком много частей, вложенных "
     "одна в другую (например, очень длинная цепочка «else if» или много скобок одна в "
     "другой) — разбейте это место на методы или замените цепочку массивом или switch"},
    {"ombrel.compiler.gave.up",
     "компилятор не смог закончить работу ({0}) — упростите это место программы или разбейте "
     "её на методы"},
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
    // The forms of newer Java, named as a pupil sees them in the text.
    {"compiler.misc.feature.pattern.switch", "образцы с типом в switch («case Circle c ->»)"},
    {"compiler.misc.feature.deconstruction.patterns",
     "разбор record в образце («case Point(int x, int y)»)"},
    {"compiler.misc.feature.case.null", "«case null» в switch"},
    {"compiler.misc.feature.unconditional.patterns.in.instanceof",
     "instanceof с образцом, который подходит всегда"},
    {"compiler.misc.feature.unnamed.variables", "«_» вместо имени ненужной переменной"},
    {"compiler.misc.feature.unnamed.classes", "файл без класса («void main()» прямо в файле)"},
    {"compiler.misc.feature.implicit.classes", "файл без класса («void main()» прямо в файле)"},
    {"compiler.misc.feature.statements.before.super",
     "команды в конструкторе перед «super(...)» или «this(...)»"},
    {"compiler.misc.feature.flexible.constructors",
     "команды в конструкторе перед «super(...)» или «this(...)»"},
    {"compiler.misc.feature.module.imports", "«import module ...»"},
    {"compiler.misc.feature.primitive.patterns",
     "образцы с простыми типами («instanceof int i», «case int i»)"},
    {"compiler.misc.feature.string.templates", "шаблоны строк («STR.\"...\"»)"},
};

// Taking the array by reference lets the compiler deduce N, so rows can be added to a table
// without keeping a count anywhere. A plain pointer parameter would lose the size and the
// range-for below would not compile.
template <size_t N> QHash<QString, QString> hashOf(const Entry (&entries)[N]) {
    QHash<QString, QString> hash;
    // insert replaces the value of a key that is already there, so if two rows share a key the
    // later one wins without any notice. fromUtf8 reads the literals as UTF-8 bytes, which the
    // Russian texts depend on.
    for (const Entry& e : entries)
        hash.insert(QString::fromUtf8(e.key), QString::fromUtf8(e.text));
    return hash;
}

// The explanations by key, plain and refined alike. lookUp asks this hash several times for one
// finding, hence a hash instead of a walk through the array.
const QHash<QString, QString>& texts() {
    // A local static is built at the first call and only once, even if several threads arrive
    // together. The reference returned below therefore stays valid until the program ends, and
    // iterators taken from it are not disturbed, because nothing modifies the hash.
    static const QHash<QString, QString> hash = hashOf(kTexts);
    return hash;
}

// Translations for arguments that are javac's vocabulary. fill consults it for each numbered
// placeholder, so "compiler.misc.no.args" reaches the pupil as "ничего" when a method was called
// with empty brackets.
const QHash<QString, QString>& words() {
    static const QHash<QString, QString> hash = hashOf(kWords);
    return hash;
}

// A finding split into javac's arguments and the checker's hints that follow them.
struct Finding {
    // javac's part, in its original order. The numbers in the texts index this list, so removing
    // or reordering an element would shift the names. With "kindname.class", "Scanner" in front,
    // {0} is the kind and {1} is "Scanner".
    QStringList args;
    // A list of pairs and not a map, for two reasons: one name may occur several times, each time
    // with another value, and lookUp tries the hints in the order they came.
    QList<QPair<QString, QString>> hints; // name ("ombrel.type"), value

    // The first element that starts with "ombrel." ends javac's arguments; from there on elements
    // are read strictly in twos, name then value. For "x", "ombrel.type", "int" the result is args
    // = ["x"] and hints = [("ombrel.type", "int")]. Without hints the whole list goes to args, and
    // an empty list leaves both empty.
    explicit Finding(const QStringList& all) {
        qsizetype i = 0;
        // The size check has to stand first: it keeps all[i] from being read past the end when no
        // hint follows.
        while (i < all.size() && !all[i].startsWith(QLatin1String("ombrel.")))
            args << all[i++];
        // i continues from where the first loop stopped, at the first hint name. The test on i + 1
        // guarantees that a value exists, so a last name without a value is dropped and not paired
        // with something out of range.
        for (; i + 1 < all.size(); i += 2)
            hints.append({all[i], all[i + 1]});
    }

    // Collects the values of each hint with this name, in the order given; an empty list means the
    // finding has no such hint. fill uses it for {h} and {v}, explanation for the closer names.
    QStringList values(const QString& hint) const {
        QStringList result;
        for (const auto& [name, value] : hints)
            if (name == hint)
                result << value;
        return result;
    }
};

// A value a pupil can give a variable of this type to start with; '' when there is no
// obvious one (an object may need arguments to be made).
QString exampleValue(const QString& type) {
    // The literals are chosen so that the assignment compiles in Java: 0.0f because 0.0 is a
    // double, 0L and 0.0 because an int literal is not boxed to Long or Double. A type that is in
    // neither this table nor the array form below, such as Boolean or Scanner, gives ''.
    static const QHash<QString, QString> simple = {
        {"int", "0"},       {"long", "0"},     {"short", "0"},       {"byte", "0"},
        {"double", "0.0"},  {"float", "0.0f"}, {"boolean", "false"}, {"char", "' '"},
        {"String", "\"\""}, {"Integer", "0"},  {"Double", "0.0"},    {"Long", "0L"},
    };
    // The exact type name must match, so "int[]" does not stop here and goes on to the array
    // pattern.
    if (const auto it = simple.find(type); it != simple.end())
        return *it;
    // int[] -> new int[10], int[][] -> new int[10][10]
    static const QRegularExpression array(QStringLiteral("^([\\w$.]+)((?:\\[\\])+)$"));
    // Group 1 is the element type and group 2 the run of bracket pairs, of which each becomes
    // [10]. "String[][]" splits into "String" and "[][]" and yields "new String[10][10]". The
    // element type may hold only word characters, "$" and ".", so "List<String>[]" does not match;
    // Java would refuse to create such a generic array anyway.
    if (const QRegularExpressionMatch m = array.match(type); m.hasMatch())
        return QStringLiteral("new ") + m.captured(1) +
               m.captured(2).replace(QLatin1String("[]"), QLatin1String("[10]"));
    // The empty result makes fill give up on a text with {v}, and lookUp then settles for a text
    // without an example.
    return {};
}

// Fills {n} from javac's arguments, {h} from the values of the hint that chose the text and
// {v} with a value for the type the hint names; '' when the text needs something the finding
// lacks.
QString fill(const QString& pattern, const Finding& finding, const QString& hint) {
    // Only digits, h or v directly between braces count as a placeholder. Java samples in the
    // texts, such as "{ ... }" or "{1, 2, 3}", therefore pass through untouched, but a sample with
    // a lone "{1}" would be replaced by an argument.
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\d+|h|v)\\}"));
    // An empty hint means that the text was chosen by arguments or by the bare key. values then
    // stays empty, and a {h} or {v} in such a text makes the whole fill fail.
    const QStringList values = hint.isEmpty() ? QStringList() : finding.values(hint);
    QString result;
    // Position in pattern just after the previous placeholder; the literal text from here up to
    // the next match has not been copied yet.
    int last = 0;
    // Goes through the placeholders from left to right over the unchanged pattern, while the
    // output grows in result. Inserted values are never scanned again, so an argument that itself
    // contains "{0}" appears as it is. The same placeholder may occur many times and is filled
    // each time.
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value;
        if (m.captured(1) == QLatin1String("h")) {
            // Giving up on the whole text is deliberate throughout this loop: a row with a raw
            // "{h}" or a gap in it would be worse than the coarser text that lookUp tries next.
            if (values.isEmpty())
                return QString();
            // The separator closes one pair of quotation marks and opens another, because the text
            // supplies the outer ones. For «{h}» and the values "sum(int)" and "sum(int, int)" the
            // pupil sees «sum(int)», «sum(int, int)».
            value = values.join(QStringLiteral("», «"));
        } else if (m.captured(1) == QLatin1String("v")) {
            // Only the first value of the hint is taken as the type. value(0) yields an empty
            // string for an empty list, where values[0] would be out of range, and exampleValue
            // turns that into '' as well. With "ombrel.type", "int" the text for variable x ends
            // in «x = 0;».
            value = exampleValue(values.value(0));
            if (value.isEmpty())
                return QString();
        } else {
            // The pattern admits digits only, so the index cannot be negative and just the upper
            // bound needs a check. Hints are not counted: finding.args ends before them, and a
            // text that asks for {2} when javac gave two arguments is rejected.
            const int index = m.captured(1).toInt();
            if (index >= finding.args.size())
                return QString();
            // A reference into finding.args, valid because finding is const and outlives the loop.
            const QString& arg = finding.args[index];
            // A form of a later Java that has no Russian name yet: javac's own words say it
            // better than its key would.
            if (arg.startsWith(QLatin1String("compiler.misc.feature.")) && !words().contains(arg))
                return QString();
            // The second parameter is the default: an argument without a translation, such as a
            // pupil's name or a type, goes into the text unchanged. "kindname.method" becomes
            // "метод", while "count" stays "count".
            value = words().value(arg, arg);
        }
        // First the literal text between the previous placeholder and this one, then the value,
        // then last moves past the closing brace. For "a {0} b" the first pass copies "a ", adds
        // the argument and leaves last on the space before "b".
        result += pattern.mid(last, m.capturedStart() - last);
        result += value;
        last = m.capturedEnd();
    }
    // Adds the tail after the last placeholder. For a text without placeholders the loop did not
    // run and last is 0, so this returns the whole pattern.
    return result + pattern.mid(last);
}

// The most precise text the table has: refined by a hint, by two arguments in a row, by one
// argument, or the key's own.
QString lookUp(const QString& key, const Finding& finding) {
    // Tries one refined key. The result is empty both when the table has no such key and when fill
    // lacks a value for it, and the callers below treat the two alike: they go on to the next
    // candidate. So an "ombrel.type" hint naming Scanner, which has no sample value, ends in the
    // plain text about the uninitialized variable.
    const auto tryKey = [&](const QString& refined, const QString& hint) {
        // find and end are taken from two calls of texts(), which is correct because both return
        // the same hash object.
        const auto it = texts().find(refined);
        return it == texts().end() ? QString() : fill(*it, finding, hint);
    };
    QString text;
    // Hints come first since they say more than javac's arguments do. With "kindname.class",
    // "Scanner" and the hint "ombrel.import" = "java.util.Scanner", the entry that tells the pupil
    // to write «import java.util.Scanner;» wins over the general one for "kindname.class". A hint
    // with no entry of its own, such as "ombrel.did.you.mean", simply falls through.
    for (const auto& [name, value] : finding.hints)
        if (!(text = tryKey(key + '/' + name, name)).isEmpty())
            return text;
    // Pairs go before single arguments, or the shorter key would hide the longer one. For the
    // arguments "compiler.misc.possible.loss.of.precision", "double", "int" the pair with "double"
    // is found and mentions the lost fraction; with "long" in its place no pair matches, and the
    // loop below finds the text about the smaller range. With fewer than two arguments the body
    // does not run.
    for (qsizetype i = 0; i + 1 < finding.args.size(); ++i)
        if (!(text = tryKey(key + '/' + finding.args[i] + '/' + finding.args[i + 1], {})).isEmpty())
            return text;
    // Every argument is tried as a refinement, whatever its position, and the first that gives a
    // text wins. This includes names from the pupil's program, so a new refinement in the table
    // should be a word that such a name cannot be mistaken for.
    for (const QString& arg : finding.args)
        if (!(text = tryKey(key + '/' + arg, {})).isEmpty())
            return text;
    // The bare key is the last resort. If it is absent too, or its text needs an argument that is
    // not there, the empty string goes up to explanation.
    return tryKey(key, {});
}

} // namespace

namespace DiagnosticTexts {

// Returns the Russian explanation without the line number, or '' when the table has nothing
// usable. The caller has to handle '' itself, as diagnosticRowText does with javac's own message.
QString explanation(const Diagnostic& diagnostic) {
    const Finding finding(diagnostic.args);
    QString text = lookUp(diagnostic.key, finding);
    // With names in scope close to the unknown one, they are the advice.
    const QStringList nearest = finding.values(QStringLiteral("ombrel.did.you.mean"));
    // Both conditions are needed. Without a text there is no statement of what is wrong to attach
    // the names to, so the result stays empty and the suggestions are not shown.
    if (!text.isEmpty() && !nearest.isEmpty()) {
        // Must be exactly the separator used in kTexts, an em dash with a space on each side; a
        // hyphen or a dash without spaces would not be found in the texts.
        const QString dash = QString::fromUtf8(" — ");
        // Keeps the part before the first dash and replaces the advice after it. For "cuont" with
        // the close name "count", «переменная «cuont» не объявлена» stays and the general advice
        // to check the spelling gives way to «count»; several names are joined by "или". If a text
        // has no dash, indexOf gives -1, and left with a negative length returns the whole string,
        // so the names are appended to the full text.
        text = text.left(text.indexOf(dash)) + dash +
               QString::fromUtf8(kDidYouMean)
                   .arg(QString::fromUtf8("«") + nearest.join(QString::fromUtf8("» или «")) +
                        QString::fromUtf8("»"));
    }
    // When there were no close names this is the text exactly as lookUp filled it.
    return text;
}

// Lists the keys of kTexts, refined ones with their slashes included; the words of kWords are not
// part of it.
QStringList keys() {
    QStringList all;
    // Walks the array and not the hash, so the order is that of the table and the same in each
    // run, while the order of a QHash is unspecified.
    for (const Entry& e : kTexts)
        all << QString::fromUtf8(e.key);
    return all;
}

} // namespace DiagnosticTexts

// Builds the row in three steps of fallback: the table's explanation, javac's message, the bare
// key. The position prefix is put in front whichever of them supplied the text.
QString diagnosticRowText(const Diagnostic& diagnostic) {
    QString text = DiagnosticTexts::explanation(diagnostic);
    // This covers both a key the table does not know and a known one whose placeholders could not
    // be filled, for example a "compiler.misc.feature." argument that kWords does not translate.
    if (text.isEmpty())
        text = diagnostic.message.simplified(); // javac's lines, joined into one
    // simplified also trims, so a message made of nothing but spaces and line breaks counts as
    // empty here and the key is shown in its place.
    if (text.isEmpty())
        text = diagnostic.key;
    // The line number is used as it stands, because Diagnostic already counts from 1. The column
    // is not shown in the row.
    QString where = QStringLiteral("Строка %1").arg(diagnostic.line);
    if (!diagnostic.file.isEmpty())
        where += QStringLiteral(" в %1").arg(diagnostic.file.section('/', -1));
    // The text is joined with + and not passed through arg, so a "%1" that came from javac's
    // message or the pupil's code stays as written.
    return where + QStringLiteral(": ") + text;
}
