#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// On the first launch only, switches out of full screen and back in a second later.
class FullScreenController : public engine::Component {
public:
    void ShowFullScreen();
    static void describe(engine::SchemaBuilder<FullScreenController>& s);

protected:
    void onCreate() override;
};
