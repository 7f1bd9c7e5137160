#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component;
class Clock;

// Runs timed sequences and delayed calls by name on the frame loop.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void start(Component& owner, Sequence sequence);
    void stopAll(const Component& owner);
    size_t runningCount() const;

    void invoke(Component& owner, std::string_view method, double delaySeconds);
    void cancelInvoke(const Component& owner, std::string_view method);
    void cancelAllInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view method) const;

    // Resumes the sequences and makes the calls that are due in this frame.
    void runDue();

    // The owner of the sequence being resumed, for nested sequences.
    Component* currentOwner() const { return current_; }

private:
    struct Running {
        Ref<Component> owner;
        Sequence::Handle handle;
        bool stopped = false;
    };
    struct Delayed {
        Ref<Component> owner;
        std::string method;
        double due = 0.0;
        uint64_t scheduledFrame = 0;
        bool cancelled = false;
    };

    void resume(Running& running);
    bool isDue(const WakeCondition& wake) const;
    void callDelayed(Delayed& call);

    const Clock& clock_;
    std::vector<Running> running_;
    std::vector<Delayed> delayed_;
    Component* current_ = nullptr;
};

}  // namespace engine
