/*
 * Holds the parts of a component that need its object or the engine: switching it on and off with
 * the matching hooks, finding its reflected type, and passing sequences and delayed calls to the
 * engine's scheduler with the component as their owner. The scheduler calls need a running engine,
 * since Engine::current throws without one.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Schema.h"

namespace engine {

Component::~Component() {
    // SIZE_MAX means the component holds no slot. An engine may also be gone before the component
    // is, hence the second test.
    if (engineSlot_ != SIZE_MAX && Engine::exists()) Engine::current().unregisterComponent(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation, or once destruction is queued, only the flag changes and no hook runs.
    if (!created_ || destroyPending_) return;
    Engine& engine = Engine::current();
    if (enabled && !live_ && owner_->activeInHierarchy()) {
        // Set before the hook, so that an onEnable which disables its own component still gets the
        // matching onDisable.
        live_ = true;
        engine.runHook(*this, "enabled", &Component::onEnable);
    } else if (!enabled && live_) {
        live_ = false;
        engine.runHook(*this, "disabled", &Component::onDisable);
    }
}

const ComponentType* Component::componentType() const {
    // Only a successful lookup is kept; an unregistered class is looked up again on each call.
    if (!type_) type_ = ComponentRegistry::global().find(std::type_index(typeid(*this)));
    return type_;
}

const std::string& Component::typeName() const {
    static const std::string unknown = "component";
    const ComponentType* type = componentType();
    return type ? type->name : unknown;
}

void Component::startSequence(Sequence sequence) {
    // A hidden object runs nothing, sequences included.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    Engine::current().scheduler().start(*this, std::move(sequence));
}

void Component::stopAllSequences() { Engine::current().scheduler().stopAll(*this); }

void Component::invoke(std::string_view method, float delaySeconds) {
    Engine::current().scheduler().invoke(*this, method, delaySeconds);
}

void Component::cancelInvoke(std::string_view method) { Engine::current().scheduler().cancelInvoke(*this, method); }

void Component::cancelInvoke() { Engine::current().scheduler().cancelAllInvokes(*this); }

bool Component::isInvoking(std::string_view method) const {
    return Engine::current().scheduler().isInvoking(*this, method);
}

}  // namespace engine
