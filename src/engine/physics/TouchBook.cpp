#include "engine/physics/TouchBook.h"

namespace engine {

void TouchBook::started(const btPersistentManifold* manifold, uint64_t key) {
    auto [it, made] = entries_.try_emplace(manifold);
    if (!made) return;
    it->second.key = key;
    it->second.watchSlot = watch_.size();
    watch_.push_back(manifold);
}

void TouchBook::ended(const btPersistentManifold* manifold) {
    auto it = entries_.find(manifold);
    if (it == entries_.end()) return;
    const Entry& entry = it->second;
    if (entry.touching) {
        if (auto pair = touching_.find(entry.key); pair != touching_.end() && --pair->second == 0)
            ended_.push_back(entry.key);
    } else {
        unwatch(entry.watchSlot);
    }
    entries_.erase(it);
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

void TouchBook::unwatch(size_t slot) {
    const btPersistentManifold* last = watch_.back();
    watch_[slot] = last;
    entries_.find(last)->second.watchSlot = slot;
    watch_.pop_back();
}

}  // namespace engine
