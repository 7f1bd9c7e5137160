#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The live members of one component class, in the order they went live. Components add
// themselves when enabled and leave when disabled or destroyed, so the renderer never walks the
// scene to find them.
template <class T>
class LiveList {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void add(T* item) {
        auto& list = items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    static void remove(T* item) { std::erase(items(), item); }
};

}  // namespace engine
