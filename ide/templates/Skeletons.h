#pragma once

#include <QStringList>

// The starting texts of a new program, one per kind of program the IDE builds and runs.
// Every line is exact, trailing blanks included. The run actions take the class to start from
// the file name, so each is saved under the name of the class it declares.
namespace Skeletons {
const QStringList& ConsoleSkeleton();     // class Shablon
const QStringList& SwingSkeleton();       // class HelloWorldGUI
const QStringList& FxSkeleton();          // class HelloWorldApplicationFX
const QStringList& InputOutputSkeleton(); // class Main, reads input.txt, writes output.txt
const QStringList& AppletSkeleton();      // class BasicAppletExample
} // namespace Skeletons
