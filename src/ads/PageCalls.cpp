/*
 * Lets one part of the game call a page's method knowing just two strings. callPageMethod has
 * findPage search the live objects for the class, looks the method up in that component's type
 * description and calls it.
 */
#include "ads/PageCalls.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/log/Log.h"

namespace {

engine::Component* findPage(std::string_view pageClass) {
    engine::Engine& engine = engine::Engine::current();
    std::vector<engine::Component*> found;
    if (engine::Scene* scene = engine.scenes().activeScene())
        for (const auto& root : scene->roots()) root->getComponentsInChildren(found, true);
    for (const auto& root : engine.scenes().persistentScene().roots()) root->getComponentsInChildren(found, true);
    // The first match wins, and the active scene was collected before the persistent one.
    // Components awaiting destruction are passed over, so a page being replaced does not receive
    // the call.
    for (engine::Component* c : found)
        if (!c->destroyPending() && c->componentType() && c->typeName() == pageClass) return c;
    return nullptr;
}

}  // namespace

bool callPageMethod(std::string_view pageClass, std::string_view method, engine::MethodArgument argument) {
    engine::Component* page = findPage(pageClass);
    const engine::MethodInfo* info = page ? page->componentType()->method(method) : nullptr;
    // Covers both a missing page and a missing method; the log text names the method separately
    // when the page was found.
    if (!info) {
        platform::log::error("no " + std::string(pageClass) + (page ? " method " + std::string(method) : "") +
                             " in the loaded scenes; " + std::string(pageClass) + "." + std::string(method) +
                             " is skipped");
        return false;
    }
    info->call(*page, argument);
    return true;
}
