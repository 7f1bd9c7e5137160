#pragma once

// Bookkeeping shared by the 3D and 2D worlds. Their native records sit in lists and know their
// own slot, so a record leaves its list in constant time; changed records wait in a queue once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::native_lists {

// Removes by moving the last entry into the gap.
template <class T>
void swapRemove(std::vector<T*>& list, T& entry, size_t T::*slot = &T::slot) {
    const size_t at = entry.*slot;
    if (at < list.size() && list[at] == &entry) {
        list[at] = list.back();
        list[at]->*slot = at;
        list.pop_back();
    }
    entry.*slot = SIZE_MAX;
}

template <class T>
void eraseValue(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// Queues the record's owner for the next flush unless it is queued already.
template <class Native, class Owner, class Queue>
void queueOnce(Native& native, Owner* owner, Queue& queue) {
    if (native.dirty) return;
    native.dirty = true;
    queue.emplace_back(owner);
}

// The nearest body of type Body with a live record on the object or above it.
template <class Body>
Body* liveBodyAbove(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Body*>(c.get()); body && body->native()) return body;
    return nullptr;
}

}  // namespace engine::native_lists
