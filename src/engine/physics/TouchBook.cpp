/*
 * Keeps the book's entries in step with manifolds that start and end. A new manifold waits in the
 * watch list until collect() finds it touching.
 */
#include "engine/physics/TouchBook.h"

namespace engine {

void TouchBook::started(const btPersistentManifold* manifold, uint64_t key) {
    auto [entry, made] = entries_.insert(manifold);
    if (!made) return;
    entry->key = key;
    entry->watchSlot = watch_.size();
    watch_.push_back(manifold);
}

void TouchBook::ended(const btPersistentManifold* manifold) {
    const Entry* entry = entries_.find(manifold);
    if (!entry) return;
    if (entry->touching) {
        if (int* count = touching_.find(entry->key); count && --*count == 0) ended_.push_back(entry->key);
    } else {
        // Must come before the erase: this manifold may be the last one watched, and unwatch()
        // looks up that one's entry.
        unwatch(entry->watchSlot);
    }
    entries_.erase(manifold);
}

int TouchBook::deepestPoint(const btPersistentManifold& m) {
    int deepest = -1;
    for (int p = 0; p < m.getNumContacts(); ++p)
        if (deepest < 0 || m.getContactPoint(p).getDistance() < m.getContactPoint(deepest).getDistance())
            deepest = p;
    return deepest;
}

void TouchBook::touch(Entry& entry, size_t slot) {
    entry.touching = true;
    unwatch(slot);
}

// Fills the gap with the last element: removing slot 0 of [A, B, C] leaves [C, B], with C's slot
// now 0.
void TouchBook::unwatch(size_t slot) {
    const btPersistentManifold* last = watch_.back();
    watch_[slot] = last;
    entries_.find(last)->watchSlot = slot;
    watch_.pop_back();
}

}  // namespace engine
