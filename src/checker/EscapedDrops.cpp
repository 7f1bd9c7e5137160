#include "checker/EscapedDrops.h"

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/liquid/WaterCreator.h"

namespace app {
namespace {

// Settled piles of the shipped levels keep every drop within 2.5 radii of a place of its batch;
// a drop out of its vessel lies 15 or more away.
constexpr float kEscapeRadii = 4.0f;

int escapedFrom(const WaterCreator& batch) {
    const std::vector<glm::vec3>& places = batch.batchPlaces();
    const float reach = kEscapeRadii * batch.dropRadius();
    int escaped = 0;
    for (size_t i = 0; i < batch.WaterDropsList.size(); ++i) {
        const engine::GameObject* drop = batch.WaterDropsList[i].get();
        if (!drop || i >= places.size()) {
            ++escaped;
            continue;
        }
        const glm::vec2 at(drop->transform().position());
        const bool near = std::any_of(places.begin(), places.end(), [&](const glm::vec3& place) {
            const glm::vec2 d = at - glm::vec2(place);
            return glm::dot(d, d) <= reach * reach;
        });
        if (!near) ++escaped;
    }
    return escaped;
}

}  // namespace

int escapedDrops(const engine::Scene& scene) {
    std::vector<WaterCreator*> batches;
    for (const auto& root : scene.roots()) root->getComponentsInChildren(batches);
    int escaped = 0;
    for (const WaterCreator* batch : batches) escaped += escapedFrom(*batch);
    return escaped;
}

}  // namespace app
