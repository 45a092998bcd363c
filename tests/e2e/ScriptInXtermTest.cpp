#include "TerminalRuns.h"
#include "XtermTest.h"

#include <gtest/gtest.h>

namespace {

// The pupil's everyday path on a real X server: the compile button opens xterm, which
// compiles and runs the program.
using ScriptInXtermTest = XtermTest;

TEST_F(ScriptInXtermTest, CompileRunButtonRunsTheProgramInXterm) {
    ExpectScriptRunsInTheTerminal("xterm", "Мои программы");
}

// The input/output panel's way on a real X server: xterm is the terminal that detection finds.
TEST_F(ScriptInXtermTest, PanelCompilesAndRunsInTheDetectedXterm) {
    setDefaultTerminal(xterm);
    ExpectPanelCompilesAndRuns("Мои программы");
}

} // namespace
