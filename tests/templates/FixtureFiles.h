#pragma once

#include <QFile>
#include <QString>
#include <stdexcept>

// The bytes of a file under tests/fixtures. The expected texts there are transcribed from the
// published line lists, never produced by the code they check.
inline QByteArray fixtureBytes(const QString& name) {
    QFile file(QStringLiteral(OMBREL_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return file.readAll();
}
