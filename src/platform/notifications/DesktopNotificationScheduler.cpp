/*
 * Hands each scheduled notification to systemd as a transient user timer, and puts texts on the
 * desktop through notify-send. The constructor asks once whether a user manager answers;
 * deliverLater and withdraw both give up early on that stored answer, and the base class then
 * still keeps the schedule in the store. The unit name is built from the id alone, which is how
 * withdraw finds again the timer that deliverLater started.
 */
#include <algorithm>

#include "platform/clock/WallClock.h"
#include "platform/log/Log.h"
#include "platform/notifications/NotificationScheduler.h"
#include "platform/process/RunProgram.h"

namespace platform {

DesktopNotificationScheduler::DesktopNotificationScheduler(KeyValueStore& store, std::filesystem::path program,
                                                           std::filesystem::path dataDir)
    : NotificationScheduler(store),
      program_(std::move(program)),
      dataDir_(std::move(dataDir)),
      available_(userSchedulerAvailable()) {
    if (!available_)
        log::info("no per-user service manager: notifications are kept in the schedule only "
                  "(pinflow notifications list)");
}

bool DesktopNotificationScheduler::userSchedulerAvailable() {
    if (!programOnPath("systemd-run") || !programOnPath("systemctl")) return false;
    // This command has to reach the user's own manager to succeed, so having the tools on PATH is
    // not enough: a session without that manager gives a non-zero status.
    return runProgram({"systemctl", "--user", "show-environment"}) == 0;
}

std::string DesktopNotificationScheduler::unitName(int id) { return "pinflow-notification-" + std::to_string(id); }

bool DesktopNotificationScheduler::deliverLater(const ScheduledNotification& n) {
    if (!available_) return false;
    // Rounded up so that the timer is not set before the due time: 4.2 seconds left become 5.
    const auto wait = std::chrono::ceil<std::chrono::seconds>(n.due - wallClock().now());
    // A due time already reached gives zero or less, which is lifted to 1 so the timer still lies
    // ahead.
    const long long seconds = std::max<long long>(1, wait.count());
    // The timer runs this program with the notification's id; the texts never reach a command
    // line or a unit file.
    const int status = runProgram({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unitName(n.id),
                                   "--on-active=" + std::to_string(seconds) + "s",
                                   "--timer-property=AccuracySec=1min", "--", program_.string(), "notifications",
                                   "show", std::to_string(n.id), "--data-dir", dataDir_.string()});
    // The false result is stored by schedule() as handedToDesktop, so the entry stays in the
    // schedule and withdraw later leaves systemd alone.
    if (status != 0) {
        log::error("could not hand notification " + std::to_string(n.id) + " to the desktop's scheduler");
        return false;
    }
    return true;
}

void DesktopNotificationScheduler::withdraw(const ScheduledNotification& n) {
    if (!n.handedToDesktop || !available_) return;
    runProgram({"systemctl", "--user", "stop", unitName(n.id) + ".timer"});
}

bool showDesktopNotification(const ScheduledNotification& n) {
    if (!programOnPath("notify-send")) {
        log::error("notify-send is not installed: cannot show the notification");
        return false;
    }
    // "--" ends the options, so a text that starts with a dash is still a text.
    return runProgram({"notify-send", "--app-name=" + n.title, "--urgency=critical", "--", n.title, n.message}) == 0;
}

std::unique_ptr<NotificationScheduler> makeSystemNotificationScheduler(KeyValueStore& store,
                                                                       const std::filesystem::path& program,
                                                                       const std::filesystem::path& dataDir) {
    return std::make_unique<DesktopNotificationScheduler>(store, program, dataDir);
}

}  // namespace platform
