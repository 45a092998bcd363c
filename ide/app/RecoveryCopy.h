#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// While the pupil's text differs from what was last loaded or saved, the editor keeps a copy of
// it in the user's state folder, so that a crash, a killed session or a power cut loses
// nothing. These are the rules of that copy that need no window: where it lives, how it is
// named and written, and whether the editor that wrote it still runs.
namespace Recovery {

// A running process, told apart from a later one that the system gave the same number: the
// start time (clock ticks after boot, field 22 of /proc/PID/stat) differs.
struct EditorProcess {
    qint64 pid = 0;
    QByteArray startTime;
    bool operator==(const EditorProcess& other) const {
        return pid == other.pid && startTime == other.startTime;
    }
};

struct Copy {
    QString activeFile; // '' for a text that was never saved
    QDateTime written;
    QByteArray text; // the editor's bytes, exactly
};

// A copy found at start-up, with the file that holds it.
struct LeftCopy {
    QString path;
    Copy copy;
};

// $XDG_STATE_HOME/ombrel-mini/recovery, or ~/.local/state/ombrel-mini/recovery when the
// variable is unset or not an absolute path; '' when there is no home either. Nothing is
// created here; Write makes it 0700 and refuses one that another user owns.
QString Folder();

EditorProcess ThisProcess();
// nullopt when no process has that number.
std::optional<QByteArray> StartTimeOf(qint64 pid);
bool IsRunning(const EditorProcess& process);

// "<pid>-<start time>-<editor>.recovery": one file per editor window of one process.
QString FileName(const EditorProcess& process, int editor);
// The process that wrote a copy of that name; nullopt for any other file.
std::optional<EditorProcess> WriterOf(const QString& fileName);

QByteArray Encode(const Copy& copy);
// nullopt when the bytes are not a whole copy.
std::optional<Copy> Decode(const QByteArray& bytes);

// Writes the copy through QSaveFile, creating the folder; false when it cannot be written.
bool Write(const QString& path, const Copy& copy);

// Copies in folder whose editors no longer run, newest first. Copies of running editors and
// files that are not whole copies are left alone.
std::vector<LeftCopy> LeftByStoppedEditors(const QString& folder);

// The question before modified text is thrown away.
QString SaveQuestion(const QString& activeFile);
// The question at start-up; the time is shown as the local time of the copy. When the file
// on disk was changed after the copy was written, the question says so and when.
QString RestoreQuestion(const Copy& copy);
// The time of the copy's file when it was changed after the copy was written; nullopt when
// it was not, or there is no such file.
std::optional<QDateTime> FileNewerThan(const Copy& copy);
// The copy's file holds just the copy's text (as a save writes it): nothing is left to restore.
bool SameAsFile(const Copy& copy);

} // namespace Recovery
