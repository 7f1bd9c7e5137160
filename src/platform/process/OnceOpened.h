#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace platform {

// A library's table of functions, opened the first time any thread asks for it and kept for the
// rest of the process, together with the reason when it could not be opened: a library that is
// missing is looked for once, not at every sound or download.
template <typename Table>
class OnceOpened {
public:
    // `open(why)` gives the table, or nothing and the reason in `why`.
    template <typename Open>
    const Table* get(Open&& open, std::string& why) {
        std::call_once(once_, [&] { table_ = open(failure_); });
        if (!table_) why = failure_;
        return table_.get();
    }

private:
    std::once_flag once_;
    std::unique_ptr<const Table> table_;
    std::string failure_;
};

}  // namespace platform
