#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace audio_detail {

// The cached manager when it is still alive and active; otherwise the first active one in the
// loaded scenes; otherwise a new object named after the type with the component on it.
template <class T>
T& findOrCreate(T*& cache, const char* name) {
    if (cache && cache->isLive()) return *cache;
    engine::Engine& engine = engine::Engine::current();
    std::vector<T*> found;
    if (engine::Scene* scene = engine.scenes().activeScene())
        for (const auto& root : scene->roots()) root->getComponentsInChildren(found);
    for (const auto& root : engine.scenes().persistentScene().roots()) root->getComponentsInChildren(found);
    for (T* candidate : found)
        if (candidate->isLive()) return *(cache = candidate);
    engine::GameObject& object = engine.createObject(name);
    return *(cache = &object.addComponent<T>());
}

}  // namespace audio_detail
