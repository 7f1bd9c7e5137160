/*
 * Schedules the reminder notifications afresh at each creation of the component. onCreate cancels
 * what was scheduled, then makes one pass per text, copying the delay and text at the stored
 * position into members that SetNotifications reads. SetNotifications also advances that position,
 * so the two methods share it through engine::prefs and each pass depends on the one before.
 */
#include "rewards/NotificationHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/SchemaBuilder.h"
#include "platform/app/AppInfo.h"
#include "platform/notifications/NotificationScheduler.h"

NotificationHandler* NotificationHandler::Instance = nullptr;

namespace {
constexpr const char* kPositionKey = "Notificationtimerindex";
constexpr const char* kStopKey = "Stopnotification";
}  // namespace

NotificationHandler::~NotificationHandler() {
    if (Instance == this) Instance = nullptr;
}

void NotificationHandler::describe(engine::SchemaBuilder<NotificationHandler>& s) {
    s.field("Allnotificaiontexts", &NotificationHandler::Allnotificaiontexts)
        .field("AllTimervalueinhrs", &NotificationHandler::AllTimervalueinhrs)
        .method("SetNotifications", &NotificationHandler::SetNotifications);
}

void NotificationHandler::onCreate() {
    Instance = this;
    // The stop key marks a finished round, so the next one starts from the first text. With three
    // texts the passes use positions 0, 1 and 2; the last stores 3 and sets the key, and the next
    // start goes back to 0.
    if (engine::prefs::getInt(kStopKey, 0) == 1) engine::prefs::setInt(kPositionKey, 0);
    platform::notificationScheduler().cancelAll();
    for (size_t pass = 0; pass < Allnotificaiontexts.size(); ++pass) {
        const int p = engine::prefs::getInt(kPositionKey, 0);
        Notificationindexvalue = p;
        // The two lists are filled separately, so the position is checked against both before
        // either is read.
        if (p < 0 || static_cast<size_t>(p) >= Allnotificaiontexts.size() ||
            static_cast<size_t>(p) >= AllTimervalueinhrs.size())
            continue;
        Timervalueinhrs = AllTimervalueinhrs[static_cast<size_t>(p)];
        content = Allnotificaiontexts[static_cast<size_t>(p)];
        SetNotifications("General");
    }
}

void NotificationHandler::SetNotifications(const std::string& NotificationType) {
    platform::LocalNotification n;
    // The id is not kept anywhere, because onCreate withdraws old notifications with cancelAll and
    // not one by one.
    n.id = engine::Engine::current().random().range(0, 2147483646);
    n.delay = std::chrono::hours(Timervalueinhrs);
    n.title = platform::AppInfo{}.productName;
    n.message = " " + content;
    n.ticker = "Ticker";
    n.sound = true;
    n.vibrate = true;
    n.vibrationPatternMs = {500, 500, 500, 500, 500, 500};
    n.lights = true;
    n.lightColor = {1.0f, 0.0f, 0.0f, 1.0f};
    n.lightOnMs = 1000;
    n.lightOffMs = 1000;
    n.smallIcon = "bell";
    n.smallIconColor = {0.0f, 0.5f, 0.0f, 1.0f};
    n.largeIcon = "app_icon";
    n.exactTiming = false;
    n.importance = platform::LocalNotification::Importance::Max;
    n.callbackData = NotificationType;
    n.repeat = false;
    platform::notificationScheduler().schedule(n);

    // Moves the position on only after scheduling; onCreate reads it back for its next pass.
    const int next = engine::prefs::getInt(kPositionKey, 0) + 1;
    engine::prefs::setInt(kPositionKey, next);
    if (next >= static_cast<int>(Allnotificaiontexts.size())) engine::prefs::setInt(kStopKey, 1);
}
