#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// Decides when the timed reward pages open. It lives with the persistent manager:
// - the welcome gift, at start-up until it has been claimed;
// - offline earnings, on the first menu of a run after at least an hour away (counting at most
//   a day);
// - the daily gift, on the menu once a day has passed since it last opened.
// One page at a time: while one is up, the next waits for it to close. A stored moment in the
// future (the clock was put back) counts as now: nothing is due and nothing can be farmed.
class TimedRewardsOpener : public engine::Component {
public:
    float CheckInterval = 1.0f;
    double OfflineMinimumHours = 1.0;
    double OfflineMaximumHours = 24.0;
    double DailyGiftHours = 24.0;

    // Opens whatever is due now; called every `CheckInterval` seconds.
    void OpenDuePages();
    // True while a page of the reward framework is up.
    static bool RewardPageShowing();

    static void describe(engine::SchemaBuilder<TimedRewardsOpener>& s);
    void onStart() override;

private:
    bool offlineCheckedThisRun_ = false;
    bool wasReady_ = false;
};
