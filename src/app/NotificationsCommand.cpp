/*
 * Lists the scheduled notifications, or shows one of them on the desktop, working from the
 * progress store in the data folder. Both commands open the store afresh and return an exit
 * status.
 */
#include "app/NotificationsCommand.h"

#include <ctime>
#include <ostream>

#include "platform/notifications/NotificationScheduler.h"
#include "platform/store/SqliteStore.h"

namespace app {
namespace {

std::string localTime(std::chrono::system_clock::time_point moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

int listNotifications(const std::filesystem::path& dataDir, std::ostream& out) {
    platform::SqliteStore store(dataDir / "progress.db");
    platform::NotificationScheduler schedule(store);
    const auto scheduled = schedule.scheduled();
    // An empty schedule is a normal answer, so the status is still 0.
    if (scheduled.empty()) {
        out << "no notifications scheduled\n";
        return 0;
    }
    for (const auto& n : scheduled)
        out << localTime(n.due) << "  " << n.title << ":" << n.message << "  ("
            << (n.handedToDesktop ? "desktop timer " + platform::DesktopNotificationScheduler::unitName(n.id)
                                  : std::string("kept here only"))
            << ")\n";
    return 0;
}

int showNotification(const std::filesystem::path& dataDir, int id, std::ostream& out) {
    platform::SqliteStore store(dataDir / "progress.db");
    platform::NotificationScheduler schedule(store);
    platform::ScheduledNotification n;
    if (!schedule.find(id, n)) {
        out << "no notification " << id << " is scheduled (the game was started since?)\n";
        return 1;
    }
    const bool shown = platform::showDesktopNotification(n);
    // The entry goes whether or not it could be shown, so a second call with the same id finds
    // nothing and returns 1. The result is kept in `shown` first because it decides the status.
    schedule.remove(id);
    return shown ? 0 : 1;
}

}  // namespace app
