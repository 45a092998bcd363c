#pragma once

#include <QStringList>
#include <optional>

// The answers to the question asked before modified text is thrown away.
enum class UnsavedAnswer { Save, Discard, Cancel };

// Every modal question the main window asks goes through here, so tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The general error dialog: shows the text; true to go on, false to end the program.
    virtual bool continueAfterError(const QString& text) = 0;

    // A file to open; '' when the pupil cancels. filter is a Qt name filter.
    virtual QString openFile(const QString& filter) = 0;
    // A file to save to, proposing proposedName; '' when the pupil cancels. A name typed
    // without an extension gets defaultSuffix.
    virtual QString saveFile(const QString& filter, const QString& defaultSuffix,
                             const QString& proposedName) = 0;
    // A file or folder to add to a list, starting in folder; '' when the pupil cancels.
    virtual QString chooseFile(const QString& filter, const QString& folder) = 0;
    // title says what the folder is for; '' leaves the dialog's own.
    virtual QString chooseFolder(const QString& folder, const QString& title = QString()) = 0;
    // A folder for something to be made there: as chooseFolder, but a name typed that does not
    // exist yet is made as the dialog closes.
    virtual QString chooseNewFolder(const QString& folder, const QString& title) {
        return chooseFolder(folder, title);
    }
    // A plain message box.
    virtual void message(const QString& text) = 0;
    // A question with two answers; true for `yes`. Escape and the default answer are `no`.
    virtual bool ask(const QString& text, const QString& yes, const QString& no) = 0;
    // A question with several answers: the index of the one chosen. The last answer is the
    // default and what Escape gives, so it should be the one that changes nothing.
    virtual int ask(const QString& text, const QStringList& answers) = 0;
    // A line of text to type, starting as value; nullopt when the pupil cancels.
    virtual std::optional<QString> askText(const QString& text, const QString& value) = 0;

    // Before modified text is thrown away: "Сохранить", "Не сохранять" or "Отмена" (also
    // Escape and the window's close box).
    virtual UnsavedAnswer askToSaveChanges(const QString& question) = 0;
    // At start-up, for a copy of text an editor left unsaved: true for "Восстановить", false
    // for "Удалить". There is no third way out, so a copy is never dropped by a stray key.
    virtual bool askToRestore(const QString& question) = 0;
};
