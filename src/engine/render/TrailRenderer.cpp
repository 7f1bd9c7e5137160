/*
 * Records where an object has been as a queue of timed points. Each update drops expired points
 * from the front, then adds the current position at the back while emitting, so the oldest point
 * stays in front and a trail that stops emitting still fades away.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LiveList.h"
#include "engine/render/Renderers.h"

namespace engine {

const std::vector<TrailRenderer*>& TrailRenderer::live() { return LiveList<TrailRenderer>::items(); }

TrailRenderer::~TrailRenderer() { LiveList<TrailRenderer>::remove(this); }

void TrailRenderer::onEnable() {
    points_.clear();
    LiveList<TrailRenderer>::add(this);
}

void TrailRenderer::onDisable() { LiveList<TrailRenderer>::remove(this); }

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::onUpdate() {
    // In front of `::` only namespaces and types are looked up, so this is the clock and not the
    // `time` field used below.
    const double now = time::now();
    while (!points_.empty() && now - points_.front().time > static_cast<double>(time)) points_.pop_front();
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace engine
