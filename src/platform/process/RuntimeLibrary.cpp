/*
 * Opens a shared library at run time and records what went wrong instead of failing at once, so a
 * caller can look up all its functions and then ask problem() a single time.
 */
#include "platform/process/RuntimeLibrary.h"

#include <dlfcn.h>

namespace platform {

RuntimeLibrary::RuntimeLibrary(const char* file) : file_(file) {
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* detail = dlerror();
        openError_ = detail ? detail : "not found";
    }
}

void* RuntimeLibrary::symbol(const char* name) {
    void* found = handle_ ? dlsym(handle_, name) : nullptr;
    // Only the first missing name is kept, and none when the library itself did not open.
    if (handle_ && !found && missing_.empty()) missing_ = name;
    return found;
}

std::string RuntimeLibrary::problem(std::string_view what) const {
    const std::string named = std::string(what) + " (" + file_ + ")";
    if (!handle_) return named + " cannot be loaded: " + openError_;
    if (!missing_.empty()) return named + " has no " + missing_;
    return {};
}

}  // namespace platform
