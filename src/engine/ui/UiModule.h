#pragma once

namespace engine::ui {

// Makes the UI components known to scene files.
void registerComponents();

}  // namespace engine::ui
