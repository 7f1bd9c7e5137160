#pragma once

#include <utility>

#include "ads/AdManager.h"
#include "engine/core/Object.h"
#include "platform/log/Log.h"

// Asks the manager for a rewarded video on behalf of a page. The result reaches `onResult`
// (with the page and true when the video was watched to its reward) only while the page still
// exists: a scene reload while the video plays leaves nobody to pay.
template <class Page, class OnResult>
void requestRewardVideo(Page& page, OnResult onResult) {
    if (!AdManager::instance) {
        platform::log::error("no ad manager: no rewarded video");
        return;
    }
    engine::Ref<Page> self(&page);
    AdManager::instance->ShowRewardVideoWithCallback([self, onResult = std::move(onResult)](bool rewarded) {
        if (Page* p = self.get()) onResult(*p, rewarded);
    });
}
