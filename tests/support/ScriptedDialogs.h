#pragma once

#include "Dialogs.h"

#include <QStringList>

// Answers the main window's questions from a script and records what was asked.
class ScriptedDialogs : public Dialogs {
public:
    bool continueAfterError(const QString& text) override {
        errors << text;
        return goOnAfterError;
    }

    bool goOnAfterError = true;
    QStringList errors;
};
