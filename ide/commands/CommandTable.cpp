/*
 * Holds the fixed wording and layout of the main window's commands as constant tables. One table
 * defines the commands, and the others arrange them in the main menu, context menu, toolbar and
 * input/output panel by repeating their ids as strings. The compiler does not check those strings,
 * so renaming an id means changing it in each table here and in each place that binds or looks it
 * up. Snippet captions stand apart: they have no ids of their own and are told apart by their
 * position.
 */
#include "commands/CommandTable.h"

namespace CommandTable {

// Each id must be unique, because CommandMap keeps its actions in a hash by id: a second row with
// the same id would take over the lookup, while the first action stayed on the window, disabled
// and out of reach of bind. Keys must be unique too, since Qt treats a shortcut shared by two
// enabled actions of one window as ambiguous and triggers neither. The order of the rows sets only
// the order in which the actions are made; places on screen come from the other tables.
const std::vector<CommandSpec>& commands() {
    // Flags left out at the end of a row are false, and they are given by position. The row of
    // cmd.toggle_messages ends in true, true, true: checkable, checked at start and bold. The row
    // of cmd.desktop_entry ends in false, false, true: bold only, so the two false values cannot
    // be dropped. CommandMap reads captions and hints as UTF-8 but shortcuts as Latin-1, split at
    // ";", so "Ctrl+Y;Ctrl+Shift+Z" gives two keys with Ctrl+Y as the shown one, and ";" itself
    // cannot serve as a key.
    static const std::vector<CommandSpec> table = {
        {"cmd.starter", "Открыть", "Открыть", nullptr},
        {"cmd.open", "Открыть", "Открыть", "Ctrl+O"},
        {"cmd.save", "Сохранить", "Сохранить", "Ctrl+S"},
        {"cmd.save_as", "Сохранить как", "Сохранить как", "Ctrl+Shift+S"},
        {"cmd.close", "Закрыть", nullptr, "Ctrl+Q"},
        {"cmd.new_sum", "Шаблон (Сумма двух целых чисел)", nullptr, nullptr},
        {"cmd.new_console", "Шаблон консольного приложения", nullptr, nullptr},
        {"cmd.new_window", "Шаблон оконного приложения", nullptr, nullptr},
        {"cmd.new_fx", "Шаблон приложения FX", nullptr, nullptr},
        {"cmd.new_io", "Шаблон приложения input/output", nullptr, nullptr},
        {"cmd.new_applet", "Шаблон приложения Applet", nullptr, nullptr},
        {"cmd.templates", "Шаблоны проектов", nullptr, nullptr},
        // The editing keys of every text field are the commands' keys, not the editor's own,
        // so the menus show them; the keys after ";" work too but are not shown.
        {"cmd.undo", "Отменить", nullptr, "Ctrl+Z"},
        {"cmd.redo", "Вернуть", nullptr, "Ctrl+Y;Ctrl+Shift+Z"},
        {"cmd.cut", "Вырезать", nullptr, "Ctrl+X;Shift+Del"},
        {"cmd.copy", "Копировать", nullptr, "Ctrl+C;Ctrl+Ins"},
        {"cmd.paste", "Вставить", nullptr, "Ctrl+V;Shift+Ins"},
        {"cmd.delete", "Удалить", nullptr, nullptr},
        {"cmd.select_all", "Выделить все", nullptr, "Ctrl+A"},
        {"cmd.find", "Найти…", nullptr, "Ctrl+F"},
        {"cmd.find_next", "Найти далее", nullptr, "F3"},
        {"cmd.find_previous", "Найти ранее", nullptr, "Shift+F3"},
        {"cmd.replace", "Заменить…", nullptr, "Ctrl+H"},
        {"cmd.goto_line", "Перейти к строке…", nullptr, "Ctrl+G"},
        // With a Russian layout the key of "/" gives "." (no Latin letter for the toolkit to
        // fall back to, as it does for Ctrl+S on "ы"), so that key is taken as it arrives.
        {"cmd.toggle_comment", "Закомментировать или раскомментировать", nullptr, "Ctrl+/;Ctrl+."},
        {"cmd.toggle_messages", "Окно вывода", nullptr, nullptr, true, true, true},
        {"cmd.toggle_io", "Input Output", nullptr, nullptr, true, false, false},
        {"cmd.compile", "", nullptr, nullptr},
        {"cmd.io_run", "", nullptr, nullptr},
        {"cmd.io_save", "", nullptr, nullptr},
        {"cmd.io_reload", "", nullptr, nullptr},
        {"cmd.script_compile_run", "Компилировать с помощью скриптового файла",
         "Компилировать sh - скриптом", nullptr},
        {"cmd.script_run", "Запуск java - class - а (sh - скриптом) ",
         "Запуск java - class с (sh - скриптом) ", nullptr},
        {"cmd.run_jar", "Запуск jar файла", nullptr, nullptr},
        {"cmd.run_applet", "Запуск java Applet-а (только для java8)", nullptr, nullptr},
        {"cmd.build_jar", "Собрать jar файл", "Собрать jar файл", nullptr},
        {"cmd.jar_extra_files", "Добавить в jar архив", "Добавить в jar файл", nullptr},
        {"cmd.create_manifest", "Создать Манифест", "Создать Манифест", nullptr},
        // This caption begins with the Latin capital C, as the pupils have always seen it.
        {"cmd.write_launcher_settings", "Cоздать файл настроек (init.ini) для запуска", nullptr,
         nullptr},
        {"cmd.copy_launcher", "Скопировать файл (Запуск) в папку с программой", nullptr, nullptr},
        {"cmd.jdeps", "Узнать необходимые модули (jdeps)", nullptr, nullptr},
        {"cmd.export_html", "Экспорт в html", nullptr, nullptr},
        {"cmd.convert_cp1251", "Преобразовать cp1251  в  utf8 ", nullptr, nullptr},
        // Keypad "+" and "-" arrive as these keys with the keypad modifier, which a shortcut
        // that names the keypad would never match on X11.
        {"cmd.font_larger", "Увеличить шрифт", nullptr, "Ctrl++"},
        {"cmd.font_smaller", "Уменьшить шрифт", nullptr, "Ctrl+-"},
        {"cmd.jshell", "JSHELL", nullptr, nullptr},
        {"cmd.settings", "Параметры", "Параметры", nullptr},
        {"cmd.desktop_entry", "Создать ярлык для запуска", nullptr, nullptr, false, false, true},
        {"cmd.keywords", "Список ключевых слов", nullptr, nullptr},
        {"cmd.cheat_sheet", "Шпаргалка по базовой Java-технологии", nullptr, nullptr},
        {"cmd.about", "О программе Ombrel", nullptr, nullptr},
        {"cmd.author", "Автор", nullptr, nullptr},
        {"cmd.insert_stop", "Остановить программу при закрытии", nullptr, nullptr},
        {"cmd.check_errors", "Проверить ошибки", nullptr, "Ctrl+F9"},
        {"cmd.run_tests", "Проверить на тестах", nullptr, "F5"},
        {"cmd.open_task", "Открыть задачу…",
         "Открыть папку с задачей от учителя: условие, тесты и файл решения", nullptr},
        {"cmd.new_task", "Новая задача…",
         "Сделать из этой программы папку задачи: условие, тесты и задача.ini", nullptr},
        {"cmd.toggle_statement", "Условие задачи", nullptr, nullptr, true, false, false},
        // The step-by-step run, with the keys pupils know from Pascal environments.
        {"cmd.debug_start", "Запустить по шагам",
         "Запустить программу и остановиться на первой строке main: дальше она выполняется по "
         "одной строке, когда вы скажете",
         nullptr},
        {"cmd.step_into", "Шаг внутрь",
         "Выполнить одну строку; если в ней вызывается ваш метод, зайти в него и остановиться "
         "на его первой строке",
         "F7"},
        {"cmd.step_over", "Шаг", "Выполнить одну строку целиком и остановиться на следующей", "F8"},
        {"cmd.step_out", "Шаг наружу",
         "Выполнить метод до конца и остановиться там, откуда его вызвали", "Shift+F8"},
        {"cmd.run_to_cursor", "Выполнить до курсора",
         "Выполнять программу, пока она не дойдёт до строки, где стоит курсор", "F4"},
        {"cmd.debug_continue", "Продолжить",
         "Выполнять программу дальше, до следующей точки остановки или до конца", "F9"},
        {"cmd.debug_pause", "Пауза",
         "Остановить работающую программу там, где она сейчас, и показать эту строку", nullptr},
        {"cmd.debug_stop", "Остановить",
         "Закончить выполнение программы; после этого текст снова можно править", "Ctrl+F2"},
        {"cmd.toggle_breakpoint", "Точка остановки",
         "Поставить или убрать на строке с курсором метку: программа остановится перед этой "
         "строкой",
         "Ctrl+F8"},
    };
    // The vector is static, built on the first call and kept to the end of the run, so the
    // reference and the addresses of rows stay valid. Without static the reference would dangle as
    // soon as the function returned.
    return table;
}

// The menu tree is written flat, parents before children, and a row belongs to the nearest title
// above it that is one level shallower. Exactly one of title and id is set in every row. Depth may
// grow by one step only, and only right after a submenu title, or a row would have no parent. Six
// commands are not here: cmd.starter stands on the toolbar, cmd.insert_stop in the context menu,
// and cmd.compile, cmd.io_run, cmd.io_save and cmd.io_reload in the panel.
const std::vector<MenuEntry>& mainMenu() {
    // For example, the title at depth 1 right after the first row opens a submenu inside the first
    // menu, and the seven rows at depth 2 fill it. The next row is back at depth 1, which closes
    // the submenu, so cmd.templates appears twice: once inside it and once directly below it.
    // Moving a row past a title moves it to another menu.
    static const std::vector<MenuEntry> menu = {
        {0, "Файл", nullptr},
        {1, "Создать", nullptr},
        {2, nullptr, "cmd.new_sum"},
        {2, nullptr, "cmd.new_console"},
        {2, nullptr, "cmd.new_window"},
        {2, nullptr, "cmd.new_fx"},
        {2, nullptr, "cmd.new_io"},
        {2, nullptr, "cmd.new_applet"},
        {2, nullptr, "cmd.templates"},
        {1, nullptr, "cmd.templates"},
        {1, nullptr, "cmd.open"},
        {1, nullptr, "cmd.save"},
        {1, nullptr, "cmd.save_as"},
        {1, nullptr, "cmd.close"},
        {1, "@recent", nullptr},
        {0, "Правка", nullptr},
        {1, nullptr, "cmd.undo"},
        {1, nullptr, "cmd.redo"},
        {1, nullptr, "cmd.cut"},
        {1, nullptr, "cmd.copy"},
        {1, nullptr, "cmd.paste"},
        {1, nullptr, "cmd.delete"},
        {1, nullptr, "cmd.select_all"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.find"},
        {1, nullptr, "cmd.find_next"},
        {1, nullptr, "cmd.find_previous"},
        {1, nullptr, "cmd.replace"},
        {1, nullptr, "cmd.goto_line"},
        {1, nullptr, "cmd.toggle_comment"},
        {0, "Вставить", nullptr},
        {1, "@snippets", nullptr},
        {0, "Вид", nullptr},
        {1, nullptr, "cmd.toggle_messages"},
        {1, nullptr, "cmd.toggle_io"},
        {1, nullptr, "cmd.toggle_statement"},
        {0, "Cкрипт", nullptr}, // Latin capital C
        {1, nullptr, "cmd.script_compile_run"},
        {0, "Запуск", nullptr},
        {1, nullptr, "cmd.script_run"},
        {1, nullptr, "cmd.run_jar"},
        {1, nullptr, "cmd.run_applet"},
        {0, "Сборка", nullptr},
        {1, nullptr, "cmd.build_jar"},
        {1, nullptr, "cmd.jar_extra_files"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.create_manifest"},
        {1, nullptr, "cmd.write_launcher_settings"},
        {1, nullptr, "cmd.copy_launcher"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.jdeps"},
        {0, "Утилиты", nullptr},
        {1, nullptr, "cmd.export_html"},
        {1, nullptr, "cmd.convert_cp1251"},
        {1, nullptr, "cmd.font_larger"},
        {1, nullptr, "cmd.font_smaller"},
        {1, nullptr, "cmd.jshell"},
        {0, "Настройка", nullptr},
        {1, nullptr, "cmd.settings"},
        {1, nullptr, "cmd.desktop_entry"},
        {1, nullptr, "cmd.keywords"},
        {0, "Проверка", nullptr},
        {1, nullptr, "cmd.check_errors"},
        {1, nullptr, "cmd.run_tests"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.open_task"},
        {1, nullptr, "cmd.new_task"},
        {0, "Отладка", nullptr},
        {1, nullptr, "cmd.debug_start"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.step_into"},
        {1, nullptr, "cmd.step_over"},
        {1, nullptr, "cmd.step_out"},
        {1, nullptr, "cmd.run_to_cursor"},
        {1, nullptr, "cmd.debug_continue"},
        {1, nullptr, "cmd.debug_pause"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.debug_stop"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.toggle_breakpoint"},
        {0, "О программе", nullptr},
        {1, nullptr, "cmd.cheat_sheet"},
        {1, "-", nullptr},
        {1, nullptr, "cmd.about"},
        {1, nullptr, "cmd.author"},
    };
    return menu;
}

// A flat list, without depths. The separator mark stands in the id field here, while in the main
// menu it stands in the title field, so code that builds both must test different fields. Captions
// are separate from those in commands() and a change there does not reach them: cmd.redo, for one,
// is worded differently in the two places. An action holds a single text, so the caption shown
// here has to be taken from this table.
const std::vector<ContextEntry>& contextMenu() {
    static const std::vector<ContextEntry> menu = {
        {"Вырезать", "cmd.cut"},
        {"Копировать", "cmd.copy"},
        {"Вставить", "cmd.paste"},
        {"Удалить", "cmd.delete"},
        {"Выделить все", "cmd.select_all"},
        {"", "-"},
        {"Повторить", "cmd.redo"},
        {"Отменить", "cmd.undo"},
        {"", "-"},
        {"Компилировать sh - скриптом", "cmd.script_compile_run"},
        {"Запуск java - class с (sh - скриптом) ", "cmd.script_run"},
        {"", "-"},
        {"Преобразовать cp1251  в  utf8 ", "cmd.convert_cp1251"},
        {"Остановить программу при закрытии", "cmd.insert_stop"},
        {"", "-"},
        {"Увеличить шрифт", "cmd.font_larger"},
        {"Уменьшить шрифт", "cmd.font_smaller"},
        {"", "-"},
        {"Найти…", "cmd.find"},
        {"Заменить…", "cmd.replace"},
        {"Закомментировать или раскомментировать", "cmd.toggle_comment"},
    };
    return menu;
}

// The "@recent" row of the main menu uses its title field for the mark, so the words the pupil
// sees for that submenu are kept here. The bytes are UTF-8 and must be decoded as such.
const char* recentFilesTitle() {
    return "Недавние файлы";
}

// The list alone decides which commands are on the toolbar. Every id in it has a hint in
// commands(), and a command added here needs one for its tooltip. The reverse does not hold:
// cmd.open_task and the stepping commands have hints but are not listed. The first two buttons
// share the same caption and hint, so only their ids tell them apart.
const std::vector<const char*>& toolbar() {
    static const std::vector<const char*> ids = {
        "cmd.starter",         "cmd.open",      "cmd.save",
        "cmd.save_as",         "cmd.settings",  "cmd.script_compile_run",
        "cmd.script_run",      "cmd.build_jar", "cmd.jar_extra_files",
        "cmd.create_manifest",
    };
    return ids;
}

// The place in the list is the place in the panel, so swapping two ids swaps their buttons:
// cmd.io_run is second and stands top right. These four have no shortcut and are in no other list
// of this file.
const std::vector<const char*>& ioPanel() {
    static const std::vector<const char*> ids = {"cmd.compile", "cmd.io_run", "cmd.io_save",
                                                 "cmd.io_reload"};
    return ids;
}

// CommandMap numbers these captions from 0, passing over the separators, and stores the number as
// the action's data. So "class{}" is fifth in the list but has number 3, and the last caption has
// number 18. Adding, removing or moving a caption shifts the numbers after it, and whatever turns
// a number into text to insert must follow the same order. Separators can be moved freely.
const std::vector<const char*>& snippets() {
    // These are menu labels, not the Java text itself, as "if/else" shows. Qt takes "&" in an
    // action's text as the mark of an access key, so a caption that should show one needs it
    // doubled.
    static const std::vector<const char*> captions = {
        "(/* ... */) Многострочный комментарий",
        "import java.util.Scanner;",
        "import java.util.ArrayList;",
        "-",
        "class{}",
        "-",
        "main()",
        "-",
        "Scanner s = new Scanner(System.in);",
        "System.out.println(\"",
        "-",
        "if",
        "if/else",
        "if/elseif",
        "switch/case",
        "-",
        "for",
        "while",
        "do...while",
        "-",
        "int[] nums2 = new int[5];",
        "int[] nums = new int[] { 1, 2, 3, 5 };",
        "int[][][] nums3 = new int[2][3][4];",
        "-",
        "ArrayList<String> people = new ArrayList...",
        "-",
        "StringBuffer strBuffer = new StringBuffer...",
    };
    return captions;
}

} // namespace CommandTable
