#pragma once

#include <string>
#include <string_view>

namespace platform {

// A shared library the program opens itself when it first needs it, instead of linking it, so
// that a run which never needs it never pays for loading it and all it brings. It is opened by
// its soname, so the dynamic loader finds it where it would find a linked one, and it stays
// loaded for the rest of the process.
class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* file);

    // Points `entry` at the library's function `name`, or at nothing.
    template <typename Function>
    void find(const char* name, Function& entry) {
        entry = reinterpret_cast<Function>(symbol(name));
    }

    // Empty when the library opened and every find() found its function; otherwise why not, as
    // "<what> (<file>) cannot be loaded: ..." or "<what> (<file>) has no <function>".
    std::string problem(std::string_view what) const;

private:
    void* symbol(const char* name);
    std::string file_;
    void* handle_ = nullptr;
    std::string openError_;
    std::string missing_;
};

}  // namespace platform
