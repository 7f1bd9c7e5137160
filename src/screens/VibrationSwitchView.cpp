/*
 * Turns the stored vibration setting into one of two pictures, each time it is enabled or
 * refreshed.
 */
#include "screens/VibrationSwitchView.h"

#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"

void VibrationSwitchView::describe(engine::SchemaBuilder<VibrationSwitchView>& s) {
    s.field("OnObj", &VibrationSwitchView::OnObj)
        .field("OffObj", &VibrationSwitchView::OffObj)
        .method("Refresh", &VibrationSwitchView::Refresh);
}

void VibrationSwitchView::Refresh() {
    // Any stored value other than 1 shows as off.
    const bool on = StaticVariables::VibrationOnOff() == 1;
    if (OnObj) OnObj->setActive(on);
    if (OffObj) OffObj->setActive(!on);
}
