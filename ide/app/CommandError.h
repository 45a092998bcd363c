#pragma once

#include <QString>
#include <stdexcept>

// A failure a command does not handle itself. The command wrapper shows its text in the
// general error dialog, where the pupil chooses to go on or to end the program.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};
