/*
 * Drives coroutine sequences and delayed calls by name from the frame loop. start() takes over a
 * coroutine handle and runs it up to its first suspension; runDue() later resumes the sequences
 * whose wake condition holds and makes the delayed calls whose time has come. Stopping and
 * cancelling just set flags, and runDue() removes the entries after its loops, so user code may
 * start, stop or cancel while the lists are being walked. An ordinary exception from user code is
 * logged and ends that sequence or call, while FatalError passes through.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Schema.h"
#include "platform/log/Log.h"

namespace engine {

namespace detail {
double sequenceClockTime() { return Engine::current().clock().time(); }
uint64_t sequenceClockFrame() { return Engine::current().clock().frameCount(); }

// The nested sequence becomes a separate entry under the owner of the sequence now being resumed.
// Its flag is a shared_ptr, so the waiting parent can still read it after runDue() has destroyed
// the nested coroutine.
std::shared_ptr<const bool> startNested(Sequence sequence) {
    Scheduler& scheduler = Engine::current().scheduler();
    Component* owner = scheduler.currentOwner();
    if (!owner) throw std::logic_error("a nested sequence must be awaited inside a sequence");
    auto handle = sequence.release();
    std::shared_ptr<const bool> finished = handle.promise().finished;
    scheduler.start(*owner, Sequence(handle));
    return finished;
}
}  // namespace detail

Scheduler::~Scheduler() {
    for (auto& r : running_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::start(Component& owner, Sequence sequence) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return;
    running_.push_back(Running{Ref<Component>(owner), handle, false});
    resume(running_.back());
}

void Scheduler::resume(Running& entry) {
    Sequence::Handle handle = entry.handle;
    Component* owner = entry.owner.get();
    // Starting a nested sequence re-enters this method, so the previous owner is put back
    // afterwards. Outside a resume current_ is null.
    Component* previous = std::exchange(current_, owner);
    handle.resume();  // may start or stop other sequences: `entry` is not used after this
    current_ = previous;

    auto& promise = handle.promise();
    if (promise.error) {
        std::exception_ptr error = std::exchange(promise.error, nullptr);
        // The entry is found again by its handle, since running_ may have been reallocated while
        // the coroutine ran.
        for (auto& r : running_)
            if (r.handle == handle) r.stopped = true;
        try {
            std::rethrow_exception(error);
        } catch (const FatalError&) {
            throw;
        } catch (const std::exception& e) {
            platform::log::error("sequence of " + owner->typeName() + " on '" +
                                 owner->gameObject().path() + "' failed: " + e.what());
        }
    }
}

// A sequence may stop itself this way: it runs on to its next suspension, and runDue() destroys
// the handle later, because destroying a coroutine that is not suspended is undefined.
void Scheduler::stopAll(const Component& owner) {
    for (auto& r : running_)
        if (r.owner.get() == &owner) r.stopped = true;
}

size_t Scheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [](const Running& r) {
        return !r.stopped && r.owner && !r.handle.done();
    }));
}

bool Scheduler::isDue(const WakeCondition& wake) const {
    // A sequence suspended in frame 10 is due in frame 11 at the earliest, even if its wait is
    // zero or its predicate already holds.
    if (clock_.frameCount() <= wake.suspendedFrame) return false;
    switch (wake.kind) {
        case WakeCondition::Kind::NextFrame: return true;
        case WakeCondition::Kind::Time: return clock_.time() >= wake.untilTime;
        case WakeCondition::Kind::Predicate: return wake.predicate();
        // A parent stands before its nested sequence in running_, so when that one ends within a
        // pass the parent goes on in the next pass.
        case WakeCondition::Kind::Done: return *wake.done;
    }
    return false;
}

void Scheduler::runDue() {
    // Entries added while this runs have been resumed by start() already.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (r.stopped || !r.owner || r.handle.done()) continue;
        // Deactivation ends a sequence for good; it does not continue when the object becomes
        // active again. Delayed calls below have no such test.
        if (!r.owner->gameObject().activeInHierarchy()) {
            r.stopped = true;
            continue;
        }
        // Indexed again instead of using `r`, because a predicate may start a sequence and
        // reallocate running_.
        if (isDue(r.handle.promise().wake)) resume(running_[i]);
    }
    std::erase_if(running_, [](Running& r) {
        const bool finished = r.stopped || !r.owner || r.handle.done();
        if (finished) r.handle.destroy();
        return finished;
    });

    const size_t calls = delayed_.size();
    for (size_t i = 0; i < calls; ++i) {
        if (delayed_[i].cancelled || !delayed_[i].owner) {
            delayed_[i].cancelled = true;
            continue;
        }
        // A call made at time 2.0 with a delay of 0.5 is due at 2.5 and runs in the first pass at
        // or after that. Even a zero delay waits for the next frame.
        if (clock_.frameCount() <= delayed_[i].scheduledFrame || clock_.time() < delayed_[i].due)
            continue;
        // Copied because the method may call invoke() and reallocate delayed_. The entry is
        // flagged before the call, so isInvoking() no longer counts it and the method can schedule
        // itself again.
        Delayed call = delayed_[i];
        delayed_[i].cancelled = true;
        callDelayed(call);
    }
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}

void Scheduler::callDelayed(Delayed& call) {
    Component& owner = *call.owner;
    const ComponentType* type = owner.componentType();
    const MethodInfo* method = type ? type->method(call.method) : nullptr;
    if (!method) return;  // checked when the call was made
    try {
        // The argument is empty, so a method with one parameter receives a value-initialised one,
        // such as 0 or an empty string.
        method->call(owner, MethodArgument{});
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        platform::log::error("delayed call " + owner.typeName() + "." + call.method + " on '" +
                             owner.gameObject().path() + "' failed: " + e.what());
    }
}

// An unknown method name is logged and dropped here, so the mistake shows when the call is made
// and not after the delay.
void Scheduler::invoke(Component& owner, std::string_view method, double delaySeconds) {
    const ComponentType* type = owner.componentType();
    if (!type || !type->method(method)) {
        platform::log::error("cannot invoke '" + std::string(method) + "' on " + owner.typeName() +
                             ": no such method");
        return;
    }
    delayed_.push_back(Delayed{Ref<Component>(owner), std::string(method),
                               clock_.time() + delaySeconds, clock_.frameCount(), false});
}

// Cancels each pending call of that name on the owner, however many there are. It also works from
// within a pass, as runDue() tests the flag before each call.
void Scheduler::cancelInvoke(const Component& owner, std::string_view method) {
    for (auto& d : delayed_)
        if (d.owner.get() == &owner && d.method == method) d.cancelled = true;
}

void Scheduler::cancelAllInvokes(const Component& owner) {
    for (auto& d : delayed_)
        if (d.owner.get() == &owner) d.cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return !d.cancelled && d.owner.get() == &owner && d.method == method;
    });
}

}  // namespace engine
