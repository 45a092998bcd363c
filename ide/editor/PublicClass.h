#pragma once

#include <QByteArray>
#include <QString>

namespace PublicClass {
// The name of the text's first top-level public class, interface, enum or record, which javac
// wants as the file's name; '' when there is none. Comments, strings and annotations are passed
// over, so "// public class Old" names nothing.
QString NameIn(const QByteArray& utf8);
} // namespace PublicClass
