#pragma once

#include "Dialogs.h"

#include <QStringList>

// Answers the main window's questions from a script and records what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct SaveQuestion {
        QString filter, defaultSuffix, proposedName;
    };

    bool continueAfterError(const QString& text) override {
        errors << text;
        return goOnAfterError;
    }
    QString openFile(const QString& filter) override {
        openFilters << filter;
        return fileToOpen;
    }
    QString saveFile(const QString& filter, const QString& defaultSuffix,
                     const QString& proposedName) override {
        saveQuestions.push_back({filter, defaultSuffix, proposedName});
        return fileToSave;
    }
    void message(const QString& text) override { messages << text; }
    QString chooseFolder(const QString& startFolder) override {
        folderStarts << startFolder;
        return folderToChoose;
    }

    bool goOnAfterError = true;
    QString fileToOpen;     // '' answers with Cancel
    QString fileToSave;     // '' answers with Cancel
    QString folderToChoose; // '' answers with Cancel

    QStringList errors;
    QStringList openFilters;
    std::vector<SaveQuestion> saveQuestions;
    QStringList messages;
    QStringList folderStarts;
};
