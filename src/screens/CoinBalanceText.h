#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// Keeps the text on its object showing the stored coin balance. Pages fill their balance when
// they open, but coins also arrive while a page is open (a gift, a doubled claim, a follow paid
// two seconds later, offline earnings): with this the number on screen follows the store within
// a frame, whichever page changed it.
class CoinBalanceText : public engine::Component {
public:
    static void describe(engine::SchemaBuilder<CoinBalanceText>& s);
    void onUpdate() override;
};
