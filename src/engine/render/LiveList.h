#pragma once

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// The live members of one component class in the running engine, in the order they went live.
// Components add themselves when enabled and leave when disabled or destroyed, so the renderer
// never walks the scene to find them. Each engine keeps its own lists: two engines side by side
// (a check of the scene files beside the game, a test's second world) never see each other's.
template <class T>
class LiveList {
public:
    static std::vector<T*>& items() { return Engine::current().liveList<T>(); }
    // Called as a component goes live, which it does only from not live: it is not in the list.
    // (A search for it first cost a walk over every drop each time one appeared.)
    static void add(T* item) {
        auto& list = items();
        assert(std::find(list.begin(), list.end(), item) == list.end());
        list.push_back(item);
    }
    // Like a component leaving its engine, nothing is done once no engine runs.
    static void remove(T* item) {
        if (Engine::exists()) std::erase(items(), item);
    }
};

}  // namespace engine
