#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// What every page does the same: the scene's one page of its class is reached through the
// class's own slot (its static instance pointer) from the page's creation until it goes, and the
// page starts hidden until something opens it.
template <class T>
class Page : public engine::Component {
public:
    ~Page() override {
        if (slot_ && *slot_ == self_) *slot_ = nullptr;
    }

protected:
    // `slot` is the class's static instance pointer.
    explicit Page(T*& slot) : slot_(&slot) {}

    void onCreate() override {
        self_ = static_cast<T*>(this);
        *slot_ = self_;
        hideOnCreate();
    }
    // What is hidden as the scene starts: the page's own object unless the page says otherwise.
    virtual void hideOnCreate() { gameObject().setActive(false); }

private:
    T** slot_;
    T* self_ = nullptr;
};
