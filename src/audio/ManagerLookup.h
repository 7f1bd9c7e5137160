#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace audio_detail {

// The cached component when it is still alive and active; otherwise the first active one in the
// loaded scenes (cached), or null.
template <class T>
T* findLive(T*& cache) {
    if (cache && cache->isLive()) return cache;
    cache = nullptr;
    engine::Engine& engine = engine::Engine::current();
    std::vector<T*> found;
    if (engine::Scene* scene = engine.scenes().activeScene())
        for (const auto& root : scene->roots()) root->getComponentsInChildren(found);
    for (const auto& root : engine.scenes().persistentScene().roots()) root->getComponentsInChildren(found);
    for (T* candidate : found)
        if (candidate->isLive()) return cache = candidate;
    return nullptr;
}

// As findLive, but with none found a new object named after the type gets the component.
template <class T>
T& findOrCreate(T*& cache, const char* name) {
    if (T* live = findLive(cache)) return *live;
    engine::GameObject& object = engine::Engine::current().createObject(name);
    return *(cache = &object.addComponent<T>());
}

}  // namespace audio_detail
