#pragma once

#include <string>
#include <vector>

namespace platform {

// Runs a program found on PATH with exactly these arguments (no shell ever sees them), waits for
// it and returns its exit status, or -1 when it could not be started. With `quiet`, its output
// goes nowhere.
int runProgram(const std::vector<std::string>& argv, bool quiet = true);

// True when `program` is an executable file on PATH.
bool programOnPath(const std::string& program);

}  // namespace platform
