#pragma once

#include <QByteArray>
#include <QString>

// The whole text as a complete HTML page in UTF-8, coloured as the editor colours Java, so a
// pupil can put a program on a web page or print it from a browser. Lines may end in LF, CR LF
// or a lone CR; the page ends each with "\n". The text may hold bytes that are not UTF-8 (a file
// in Windows-1251, say): those show as U+FFFD, and the page itself stays valid UTF-8.
QByteArray ExportJavaHtml(const QByteArray& text, const QString& title);
