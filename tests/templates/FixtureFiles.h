#pragma once

#include <QFile>
#include <QString>
#include <stdexcept>

// The bytes of a file under tests/fixtures; expected texts there are typed from the lists the
// pupils' material gives, never produced by the code they check.
inline QByteArray fixtureBytes(const QString& name) {
    QFile file(QStringLiteral(OMBREL_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return file.readAll();
}
