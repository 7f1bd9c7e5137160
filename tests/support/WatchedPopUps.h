#pragma once

#include <string>
#include <vector>

#include "ads/Seams.h"

namespace testing_support {

// While it lives, the pop-ups the manager opens are noted by their page's name instead of
// opened; everything else the manager asks of the pages goes on to the game's pages.
class WatchedPopUps final : public FrameworkPages {
public:
    explicit WatchedPopUps(std::vector<std::string>& opened)
        : opened_(opened), pages_(engine::Seam<FrameworkPages>::get()), installed_(*this) {}

    bool OpenPopUp(PopUpPage page) override {
        opened_.emplace_back(toString(page));
        return true;
    }
    void ShowToast(const std::string& message) override {
        if (pages_) pages_->ShowToast(message);
    }
    void ShowSocialBtns() override {
        if (pages_) pages_->ShowSocialBtns();
    }
    void HideSocialBtns() override {
        if (pages_) pages_->HideSocialBtns();
    }
    bool ShareGameLink() override { return pages_ && pages_->ShareGameLink(); }
    bool MenuShowing() const override { return pages_ && pages_->MenuShowing(); }

private:
    std::vector<std::string>& opened_;
    FrameworkPages* pages_;
    engine::Seam<FrameworkPages>::Installed installed_;
};

}  // namespace testing_support
