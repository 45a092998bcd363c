/*
 * Wording for the administrator's commands, kept as UTF-8 char arrays that AdminLine decodes
 * before use. The %1, %2 and %3 marks are filled by QString::arg, so their number and meaning must
 * stay in step with the calls there. Help is put together from kUsage, the rows of kOptions and
 * kExitCodes; a line of the setup check is kCheckLine filled with a label, a value and a verdict,
 * some of which are filled templates themselves.
 */
#pragma once

// Texts of the administrator's commands (ombrel-mini --help, --version, --check-setup).
namespace AdminTexts {

// Ends with a line feed because the option rows are appended straight after it.
inline constexpr char kUsage[] = "Использование:\n"
                                 "  ombrel-mini [ФАЙЛ.java]\n"
                                 "  ombrel-mini ПАРАМЕТР ...\n"
                                 "\n"
                                 "Параметры (работают без экрана):\n";
// One line per option of the command line, in the order shown; a new option adds its line.
struct Option {
    // Shown as written, placeholders for arguments included; two leading blanks set a row under
    // the option above it. The longest name sets the column for all meanings.
    const char* name;
    // Broken into lines at blanks by the help code, so it is written as one running text without
    // line feeds.
    const char* meaning;
};
// Feeds the help text only: a row here doesn't make an option work, the dispatch in AdminLine::Run
// compares with constants of its own.
inline constexpr Option kOptions[] = {
    {"ФАЙЛ.java", "открыть файл в редакторе; если его нет, он появится при первом сохранении"},
    {"--help", "эта справка"},
    {"--version", "версия редактора, найденный JDK и есть ли песочница bwrap"},
    {"--check-setup",
     "что возьмёт редактор этого пользователя при запуске: файлы настроек и откуда они, JDK и "
     "его версия, терминал, bwrap, общий кэш проверки; у каждого OK или причина"},
    {"--check-class ЗАДАЧА РАБОТЫ", "проверить работы класса на тестах задачи без окна"},
    {"  --csv ФАЙЛ", "записать итоги в ФАЙЛ (CSV) вместо стандартного вывода"},
    {"  --html ФАЙЛ", "записать итоги ещё и в ФАЙЛ (HTML)"},
    {"  --trust-checker", "запускать проверщик задачи и там, где песочница bwrap не работает"},
    {"  --similar ФАЙЛ", "записать в ФАЙЛ пары похожих работ"},
    {"--export-task ЗАДАЧА ПАКЕТ",
     "сохранить задачу пакетом формата ICPC в папку ПАКЕТ и в архив ПАКЕТ.zip"},
    {"--clean-temp",
     "(для выхода из сеанса) убрать временные папки редакторов этого пользователя в /tmp, "
     "которые уже не работают"},
    {"--make-shared-cache [JAVA]",
     "(для пакета, от root) сделать общий кэш запуска проверки ошибок для JDK системы в "
     "/var/cache/ombrel-mini/"},
};
// The leading line feed leaves an empty line after the last option row.
inline constexpr char kExitCodes[] =
    "\nКод выхода: 0 — всё в порядке, 1 — что-то не так (причина напечатана); у --check-class\n"
    "2 — неверные параметры, 3 — не удалось проверить по вине задачи или компьютера.\n"
    "Журнал неудач последнего запуска окна: ~/.local/state/ombrel-mini/log.\n";
inline constexpr char kUnknownOption[] =
    "Неизвестный параметр «%1». Список параметров: ombrel-mini --help";

inline constexpr char kVersionLine[] = "Ombrel-mini 1.9.99";
inline constexpr char kJdkLine[] = "JDK: %1";
inline constexpr char kSandboxLine[] = "Песочница bwrap: %1";
inline constexpr char kSandboxYes[] = "есть (%1)";
// Used in two places: after kSandboxLine for --version, and inside kOptionalNo for --check-setup.
// It therefore has to read well after a colon in both.
inline constexpr char kSandboxNo[] =
    "нет: bwrap не установлен или не может создать свои пространства имён; работы класса "
    "будут запускаться без ограничений";

// --check-setup: one line per thing a pupil's start uses, "что: значение — OK" or the reason.
inline constexpr char kOk[] = "OK";
// Label, value, verdict, as in "JDK: /opt/jdk (Java 17.0.13) — OK". When nothing was found, the
// value is empty and the verdict holds the reason.
inline constexpr char kCheckLine[] = "%1: %2 — %3";
// The label for both modes, despite its name; kPortable or kSystem is the value after it.
inline constexpr char kModePortable[] = "Режим";
inline constexpr char kPortable[] = "переносная папка %1 (настройки рядом с программой)";
inline constexpr char kSystem[] = "установка в систему %1 (настройки у каждого пользователя)";
inline constexpr char kJdkSettings[] = "Настройки JDK и терминала (jdk.ini)";
inline constexpr char kKeywords[] = "Список слов (key_java.ini)";
inline constexpr char kFromAdmin[] = "%1 (файл администратора)";
inline constexpr char kFromProgram[] = "%1 (файл из папки программы)";
inline constexpr char kNoFile[] = "нет файла";
inline constexpr char kOwnValues[] = "Свои значения пользователя поверх них";
inline constexpr char kNoOwnValues[] = "нет: всё как задал администратор";
inline constexpr char kOldJdkIni[] = "%1 (старый jdk.ini целиком: обе строки свои)";
// The settings file first, then the names of the values found in it, joined by commas.
inline constexpr char kOwnKeys[] = "%1 (%2)";
// This and kOwnTerminal name a setting in two lists: the user's own values and those the policy
// fixes.
inline constexpr char kOwnJdk[] = "папка JDK";
inline constexpr char kOwnTerminal[] = "терминал";
inline constexpr char kOwnWords[] = "%1 (добавленные и удалённые слова)";
inline constexpr char kOldWords[] = "%1 (старый список слов целиком)";
inline constexpr char kPolicy[] = "Закреплено администратором (policy.ini)";
inline constexpr char kNoPolicy[] = "ничего: нет policy.ini";
inline constexpr char kPolicyFixes[] = "%1: %2";
inline constexpr char kNothingFixed[] = "ничего";
// Stands as the value of a line whose verdict is OK, so it tells what happens without the file
// instead of asking for one.
inline constexpr char kNoSettingsFile[] = "нет файла: JDK системы, терминал выбирается сам";
inline constexpr char kUnreadable[] = "не читается: %1";
inline constexpr char kJdk[] = "JDK";
inline constexpr char kJdkFound[] = "%1 (Java %2)";
// The place takes the javac path that was tried, which shows whether a configured folder is the
// cause.
inline constexpr char kNoJavac[] =
    "нет javac (%1): установите default-jdk или укажите папку JDK в jdk.ini";
inline constexpr char kUnknownVersion[] = "версия не известна";
inline constexpr char kTerminal[] = "Терминал";
inline constexpr char kNoTerminal[] =
    "не найден: установите xterm или укажите терминал во второй строке jdk.ini";
inline constexpr char kTerminalMissing[] = "«%1» не найден в PATH";
inline constexpr char kSandbox[] = "Песочница bwrap";
// Wraps another complete text as the verdict of a thing the editor can do without; such a line
// doesn't change the exit code.
inline constexpr char kOptionalNo[] = "нет (необязательно): %1";
inline constexpr char kSharedCache[] = "Общий кэш проверки ошибок";
inline constexpr char kNoSharedCache[] =
    "нет для этого JDK (%1): каждый пользователь сделает свой в ~/.cache/ombrel-mini/";
inline constexpr char kNoSharedFolder[] = "не бывает в переносной папке";
inline constexpr char kOwnFolders[] = "Свои папки пользователя";
inline constexpr char kNoHomeFolder[] = "нет домашней папки (переменная HOME)";
inline constexpr char kNotOwnFolder[] =
    "«%1» — не папка этого пользователя: редактор её не тронет и будет работать без неё";
inline constexpr char kLog[] = "Журнал последнего запуска";
// The log's path, then its number of line feeds.
inline constexpr char kLogLines[] = "%1 (строк: %2)";
inline constexpr char kNoLog[] = "%1 (ещё не было запуска окна)";

// --make-shared-cache
inline constexpr char kCacheMade[] = "Общий кэш проверки ошибок готов: %1";
// The folder, then the reason, for which the three texts below are written.
inline constexpr char kCacheNotMade[] = "Общий кэш проверки ошибок не сделан (%1): %2";
inline constexpr char kNotSystemInstall[] = "это не установка в систему";
inline constexpr char kNoJava[] = "нет java";
inline constexpr char kMakerFailed[] = "Java не смогла его сделать";

} // namespace AdminTexts
