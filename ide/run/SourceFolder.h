#pragma once

#include "app/ClassNames.h"

#include <QByteArray>

struct CommandContext;

// The first step of the commands that run or analyse the pupil's program: move into the
// source file's folder, where the classes and the generated files live, and derive the
// program's names from the file name and the editor text. ActiveFileName is kept; the
// package is returned only, since not every command records it.
ProgramNames EnterSourceFolder(CommandContext& context);

// Saves the editor's text to ActiveFile, as every command that compiles does first, and
// marks the text saved.
void SaveSource(CommandContext& context, const QByteArray& text);
