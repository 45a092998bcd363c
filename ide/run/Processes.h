#pragma once

#include "run/ProcessObject.h"
#include "run/TerminalLaunch.h"

// The main window's four process objects. Their options never change; the terminal one
// follows the pupil's terminal setting, the others detect a terminal when they need one.
struct Processes {
    TerminalDetector detector; // one per run, so a detected terminal is remembered
    ProcessObject compiler{
        ProcessOption::Pipes | ProcessOption::MergeStderr | ProcessOption::NewConsole, detector};
    ProcessObject terminal{ProcessOption::NewConsole, detector};
    ProcessObject jarTool{
        ProcessOption::Pipes | ProcessOption::MergeStderr | ProcessOption::NewConsole, detector};
    ProcessObject quiet{
        ProcessOption::Pipes | ProcessOption::MergeStderr | ProcessOption::NoConsole, detector};
};
