#pragma once

#include <string>

namespace platform {

// Opens a checked web address in the platform's browser: xdg-open on the desktop, a new tab in
// the browser build. Logs and returns false when it cannot.
bool openInSystem(std::string address);

}  // namespace platform
