/*
 * Copies the stored coin balance into the text component on the same object every frame. All
 * instances share one cached number, so the store is read at most once per frame for an engine,
 * and an object without a text is skipped.
 */
#include "screens/CoinBalanceText.h"

#include <cstdint>
#include <string>

#include "boot/StaticVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace {

// The balance is read from the store once a frame, however many texts show it.
int balanceThisFrame() {
    // The cache is keyed by engine as well as by frame number, so another engine that happens to
    // be at the same frame still reads the store afresh.
    static const engine::Engine* engine = nullptr;
    static uint64_t frame = UINT64_MAX;
    static int coins = 0;
    const engine::Engine* current = &engine::Engine::current();
    if (current != engine || engine::time::frameCount() != frame) {
        engine = current;
        frame = engine::time::frameCount();
        coins = StaticVariables::StoreCoins();
    }
    return coins;
}

}  // namespace

void CoinBalanceText::describe(engine::SchemaBuilder<CoinBalanceText>&) {}

void CoinBalanceText::onUpdate() {
    auto* text = gameObject().getComponent<engine::ui::Text>();
    if (!text) return;
    const std::string shown = std::to_string(balanceThisFrame());
    // Assigning only on a difference leaves the text untouched while the balance stands still.
    if (text->text != shown) text->text = shown;
}
