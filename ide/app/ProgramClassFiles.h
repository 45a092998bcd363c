#pragma once

#include <QString>
#include <QStringList>

// The class files that one compile of the pupil's source writes: the main class, its nested,
// anonymous and local classes (named "Main$...") and the other types declared in the file
// outside any class. The editor never parses Java: a light scan of the text, which skips
// comments, strings and characters, finds the types declared outside all braces.
namespace ProgramClassFiles {

// The types the text declares outside all braces, in their order. Empty for a compact source
// file (a method or field outside any class): its types belong to the implicit class, and
// their files carry the main class's name.
QStringList TopLevelTypes(const QString& text);

// Where javac puts the classes: the source folder, and below it the package's folders.
QString ClassFolder(const QString& sourceFolder, const QString& packageName);

// The program's class files that exist in classFolder, as bare names: mainClass.class, then
// mainClass$1, $2 ... in number order, then the other mainClass$... files, then for every other
// top-level type T its T.class and T$... files; names sorted within each group.
QStringList Existing(const QString& classFolder, const QString& mainClass,
                     const QStringList& topLevelTypes);

// Removes those files before a compile, so that a compile that fails leaves no earlier class
// of the program to run; returns the names that could not be removed.
QStringList Remove(const QString& classFolder, const QString& mainClass,
                   const QStringList& topLevelTypes);

} // namespace ProgramClassFiles
