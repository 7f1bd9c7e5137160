#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Runs a program found on PATH with exactly these arguments (no shell ever sees them), waits for
// it and returns its exit status, or -1 when it could not be started. With `quiet`, its output
// goes nowhere.
int runProgram(const std::vector<std::string>& argv, bool quiet = true);

// What runProgram hands its programs to. Tests put a recording runner here to see the exact
// arguments the game would run; null restores the real one. Returns the previous runner (null
// for the real one).
using ProgramRunner = std::function<int(const std::vector<std::string>& argv, bool quiet)>;
ProgramRunner setProgramRunner(ProgramRunner runner);

// True when `program` is an executable file on PATH.
bool programOnPath(const std::string& program);

}  // namespace platform
