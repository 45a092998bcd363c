#pragma once

#include "app/Environment.h"
#include "app/TextFiles.h"

#include <QStringList>

// The values a system install's pupil works with: the administrator's (jdk.ini and
// key_java.ini in $XDG_CONFIG_DIRS/ombrel-mini, else the program folder's), over which lie only
// the values the pupil changed, so that a default the administrator changes later reaches
// every pupil who did not choose otherwise:
// - the JDK folder and the terminal the pupil chose are keys of their own in the user's
//   ombrel-mini.conf ([jdk.ini] folder=, terminal=), written only when they differ from the
//   administrator's;
// - the word list is the administrator's words, less the pupil's deletions, then the pupil's
//   additions, kept as such in ~/.config/ombrel-mini/key_java.changes ("+word", "-word").
// policy.ini in the administrator's folder fixes a value ("jdk = fixed", "terminal =
// fixed"): the pupil's own is then passed over. A whole jdk.ini or key_java.ini in the user's
// folder, as this version wrote them before, is read as before until the pupil saves again,
// which turns it into own values. A portable folder keeps its files beside the executable
// exactly as always.
namespace PupilValues {

inline constexpr char kPolicyFile[] = "policy.ini";
inline constexpr char kWordChangesFile[] = "key_java.changes";

// The administrator's copy of name (jdk.ini, key_java.ini), else the program folder's; '' when
// neither exists.
QString DefaultFile(const Environment& env, const QString& name);

struct Policy {
    bool jdkFixed = false;
    bool terminalFixed = false;
    QString file; // the policy.ini read; '' when there is none
};
// The first policy.ini of the administrator's folders; nothing fixed in a portable folder.
Policy ReadPolicy(const Environment& env);

struct JdkValues {
    QString jdk;
    QString terminal;
    QString notice; // as PassedOverNotice, for a file read in part
};
// The administrator's values: their jdk.ini, else the program folder's, else none (an empty
// terminal and the JDK in a "jdk" folder beside the executable or the system's).
JdkValues Defaults(const Environment& env);
// The values in force at start (portable: jdk.ini beside the executable, as always).
JdkValues InForce(const Environment& env);
// "Сохранить" in "Параметры": a portable folder's whole jdk.ini; in a system install the
// values that differ from the administrator's and are not fixed, the others dropped, and an
// old whole jdk.ini of the user's removed. Throws CommandError when nothing could be written.
void SaveJdk(const Environment& env, const QString& jdk, const QString& terminal);

struct Words {
    QStringList words;
    QString notice;
};
// The word list in force; throws CommandError when there is none to read, as reading the one
// file did.
Words ReadWords(const Environment& env);
// Saves the list: beside the executable whole when portable, else as the pupil's changes
// against the administrator's list.
void SaveWords(const Environment& env, const QStringList& entries);

// The pupil's changes that turn base into entries, and back: deletions ("-") of words of
// base, then additions ("+"), each word as often as it was deleted or added.
QStringList WordChanges(const QStringList& base, const QStringList& entries);
QStringList ApplyWordChanges(const QStringList& base, const QStringList& changes);

} // namespace PupilValues
