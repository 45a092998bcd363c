#pragma once

#include "commands/Dialogs.h"

#include <QStringList>
#include <functional>

// Answers the main window's questions from a script and records what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct SaveQuestion {
        QString filter, defaultSuffix, proposedName;
    };
    struct ChooseQuestion {
        QString filter, folder;
    };
    struct Question {
        QString text, yes, no;
    };
    struct Choice {
        QString text;
        QStringList answers;
        bool operator==(const Choice& other) const {
            return text == other.text && answers == other.answers;
        }
    };
    // The question before a save over a file that another program changed, as the pupil
    // reads it.
    static Choice changedFileQuestion(const QString& fileName) {
        return {"Файл «" + fileName + "» изменён другой программой. Перезаписать?",
                {"Перезаписать", "Загрузить с диска", "Отмена"}};
    }

    bool continueAfterError(const QString& text) override {
        asking();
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
    QString chooseFile(const QString& filter, const QString& folder) override {
        asking();
        chooseFileQuestions.push_back({filter, folder});
        return fileToChoose;
    }
    QString chooseFolder(const QString& folder, const QString& title = QString()) override {
        asking();
        chooseFolderStarts << folder;
        chooseFolderTitles << title;
        return foldersToChoose.isEmpty() ? folderToChoose : foldersToChoose.takeFirst();
    }
    void message(const QString& text) override { messages << text; }
    bool ask(const QString& text, const QString& yes, const QString& no) override {
        questions.push_back({text, yes, no});
        return answerYes;
    }
    int ask(const QString& text, const QStringList& answers) override {
        choices.push_back({text, answers});
        return answerIndex < 0 ? int(answers.size()) - 1 : answerIndex;
    }
    std::optional<QString> askText(const QString& text, const QString& value) override {
        textQuestions.push_back({text, value, {}});
        return textToType;
    }
    UnsavedAnswer askToSaveChanges(const QString& question) override {
        saveChangesQuestions << question;
        return unsavedAnswer;
    }
    bool askToRestore(const QString& question) override {
        restoreQuestions << question;
        return restore;
    }

    // Runs while a question is open, as the events a real dialog lets through would.
    std::function<void()> whileAsking;
    bool goOnAfterError = true;
    QString fileToOpen;          // '' answers with Cancel
    QString fileToSave;          // '' answers with Cancel
    QString fileToChoose;        // '' answers with Cancel
    QString folderToChoose;      // '' answers with Cancel
    QStringList foldersToChoose; // answered one by one before folderToChoose
    bool answerYes = false;
    int answerIndex = -1; // the last answer, as Escape gives
    // "Не сохранять": commands go on as they do with text that was never changed.
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Discard;
    bool restore = false; // "Удалить"

    QStringList errors;
    QStringList openFilters;
    std::vector<SaveQuestion> saveQuestions;
    QStringList messages;
    std::vector<ChooseQuestion> chooseFileQuestions;
    QStringList chooseFolderStarts;
    QStringList chooseFolderTitles;
    // What askText gives: nullopt answers with Cancel.
    std::optional<QString> textToType = QStringLiteral("Петя Иванов");
    std::vector<Question> textQuestions; // the text and the value it started with
    QStringList saveChangesQuestions;
    QStringList restoreQuestions;
    std::vector<Question> questions;
    std::vector<Choice> choices;

private:
    void asking() {
        if (whileAsking)
            whileAsking();
    }
};
