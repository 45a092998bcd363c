#pragma once

#include <QString>

// Every modal question the main window asks goes through here, so tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The general error dialog: shows the text; true to go on, false to end the program.
    virtual bool continueAfterError(const QString& text) = 0;
};
