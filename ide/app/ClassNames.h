#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The editor never parses Java: the class to start comes from the file name and the package
// from a plain text search over the editor's lines, byte for byte and case-sensitively.

// 0-based index of the first line containing "package" anywhere; 0 when none does.
int PackageLineIndex(const QStringList& lines);

// The line that PackageLineIndex picks from the text's lines, found without splitting the whole
// text into lines (a compiled file may be megabytes long); lines end as TextFiles::splitLines
// reads them, at LF, CR LF or a lone CR. The first line when none holds "package", '' for ''.
QString PackageLine(const QString& text);
// The same from the text's UTF-8 bytes, decoding that line alone.
QString PackageLine(const QByteArray& utf8);

// The package that one line declares: what follows the first "package", less its blanks and
// semicolons; '' when the line has no "package" or holds a "//" anywhere.
QString ExtractPackageName(const QString& line);

// The text with every occurrence of c removed.
QString RemoveAllChars(const QString& text, QChar c);

struct ProgramNames {
    QString ActiveFileName; // file-name part of ActiveFile, extension included
    QString MainClassName;  // ActiveFileName less its last five characters (".java")
    QString PackageName;    // '' when the text declares none

    // PackageName + "." + MainClassName, or MainClassName alone without a package.
    QString RunTarget() const;
};

// The names every compile, run and packaging command derives from the file and the editor's
// whole text.
ProgramNames DeriveProgramNames(const QString& activeFile, const QString& editorText);
