#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace app {

// Job slots shared by every process of one check, as a make job server shares them: a pipe that
// holds one byte per free slot. A process takes a slot while it runs the game and gives it back
// before it waits for children of its own, so at most `count` games run at once however deep the
// processes fork.
class JobSlots {
public:
    explicit JobSlots(int count);
    ~JobSlots();
    JobSlots(const JobSlots&) = delete;
    JobSlots& operator=(const JobSlots&) = delete;

    void acquire();
    void release();

private:
    int read_ = -1;
    int write_ = -1;
};

// A forked child whose written text comes back to the parent.
struct Child {
    pid_t pid = -1;
    int fd = -1;
};

// Runs `work` in a forked copy of this process. What `work` writes through the given writer
// comes back from `collect`. The child never returns: it leaves with _exit, so it runs none of
// the destructors of the state it shares with its parent.
Child forkChild(const std::function<void(const std::function<void(const std::string&)>& write)>& work);

// Reads everything the child wrote and waits for it. Throws when the child did not finish
// cleanly (it crashed or threw), so a broken run is never taken for a result.
std::string collect(Child child);

}  // namespace app
