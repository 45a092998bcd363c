#pragma once

#include <QString>

// The temporary folders the editor makes for checking a program on tests carry their
// editor's pid and start time in their names, so that those left behind by an editor that was
// killed can be told from those of an editor still running, and removed at the next start.
namespace TempFolders {

// A QTemporaryDir template in the system's temporary folder:
// "ombrel-<kind>-<pid>-<start time>-XXXXXX" for this process.
QString Template(const QString& kind);

// '' when a folder can be made (and written) in the system's temporary folder; else the
// Russian line that names the folder and says the check cannot go on.
QString Unusable();

// Removes the marked folders in tempRoot whose editor no longer runs, with what they hold;
// those of running editors and every other file are left alone. Returns how many went.
int RemoveLeftByStoppedEditors(const QString& tempRoot);

// The JVM's monitoring files in tempRoot/hsperfdata_<user>/ (one per JVM, named by its pid)
// of this user's JVMs that no longer run, and the folder once it is empty: the JDK's own
// tools that the pupil runs in a terminal (javac, java) leave it behind, open to all.
// Returns how many files went.
int RemovePerfDataLeft(const QString& tempRoot);

} // namespace TempFolders
