#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "pagekit/Page.h"

namespace engine {
class GameObject;
template <class T>
class SchemaBuilder;
namespace ui {
class Text;
}
}  // namespace engine

// Asks for a star rating: four or more stars lead to the store page, fewer end with thanks.
// Either way the player counts as having rated.
class RatePage : public Page<RatePage> {
public:
    using RateSuccessCheck = std::function<void()>;
    static constexpr const char* kRatedKey = "IsRated";

    static RatePage* instance;

    engine::Ref<engine::GameObject> PopUp;
    std::vector<engine::Ref<engine::GameObject>> FillStars;
    engine::Ref<engine::GameObject> RateBtn;
    engine::Ref<engine::GameObject> ThankYouBtn;
    engine::Ref<engine::ui::Text> Desc;

    // The static event raised when the player finishes rating, either way. The returned id
    // takes the handler off again.
    static int AddRateSuccessCallBack(RateSuccessCheck handler);
    static void RemoveRateSuccessCallBack(int id);
    static bool IsRated();

    void Open();
    void Close();
    void StarClick(int StarCount);
    void RateClick();
    void ThankYouClick();

    RatePage() : Page(instance) {}
    static void describe(engine::SchemaBuilder<RatePage>& s);

private:
    void finish(bool toStore);
};

// Offers to share the game through the share sheet.
class SharePage : public Page<SharePage> {
public:
    static SharePage* instance;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> CloseBtn;
    engine::Ref<engine::ui::Text> Desc;

    void Open();
    void Close();
    void ShareClick();

    SharePage() : Page(instance) {}
    static void describe(engine::SchemaBuilder<SharePage>& s);
};

// Lets the button on its object open the rating pop-up, until the player has rated.
class RateBtnHandler : public engine::Component {
public:
    void RateClicked();
    void SuccessCallBack();
    void FailCallBack();

    static void describe(engine::SchemaBuilder<RateBtnHandler>& s);
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    void setInteractable(bool on);
    int subscription_ = 0;
};
