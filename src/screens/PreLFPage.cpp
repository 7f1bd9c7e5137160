/*
 * Shows a small pop-up with entrance tweens and hides it by deactivating its own object. There are
 * two ways out: Close goes on to the sample level-fail page, while the watch button only hides
 * this one.
 */
#include "screens/PreLFPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "screens/sample/SamplePages.h"

PreLFPage* PreLFPage::instance = nullptr;

void PreLFPage::describe(engine::SchemaBuilder<PreLFPage>& s) {
    s.field("PopUp", &PreLFPage::PopUp)
        .field("CloseBtn", &PreLFPage::CloseBtn)
        .field("Desc", &PreLFPage::Desc)
        .field("WatchToContinueBtn", &PreLFPage::WatchToContinueBtn)
        .method("Open", &PreLFPage::Open)
        .method("Close", &PreLFPage::Close)
        .method("WatchVideoBtnClick", &PreLFPage::WatchVideoBtnClick);
}


void PreLFPage::Open() {
    gameObject().setActive(true);
    if (Desc) Desc->text = "You Crashed";
    if (WatchToContinueBtn) WatchToContinueBtn->setActive(true);
    if (PopUp) {
        // The resting position is set before the slide, or reopening in mid-slide would begin from
        // wherever the pop-up had got to.
        PopUp->transform().setLocalPosition(glm::vec3(0.0f));
        engine::TweenOptions slide;
        slide.time = 0.4f;
        slide.ease = 22;
        slide.isLocal = true;
        engine::tween::moveFrom(*PopUp, {0.0f, 1000.0f, 0.0f}, slide);
    }
    if (CloseBtn) {
        // Its scale is not reset first.
        engine::TweenOptions pop;
        pop.time = 0.5f;
        // The 0.5 second delay outlasts the 0.4 second slide, so the close button starts growing
        // once the pop-up has arrived.
        pop.delay = 0.5f;
        pop.ease = 22;
        pop.isLocal = true;
        // The current z scale is passed as the starting value, so only x and y grow from zero.
        const glm::vec3 scale = CloseBtn->transform().localScale();
        engine::tween::scaleFrom(*CloseBtn, {0.0f, 0.0f, scale.z}, pop);
    }
}

// Closing hands on to the sample flow's level-fail pop-up, when its scene has one.
void PreLFPage::Close() {
    gameObject().setActive(false);
    if (LevelFailSample::instance) LevelFailSample::instance->Open();
}

void PreLFPage::WatchVideoBtnClick() { gameObject().setActive(false); }
