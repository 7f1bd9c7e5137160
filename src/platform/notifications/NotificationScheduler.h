#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class KeyValueStore;

// One local notification as a game asks for it. A phone's scheduler takes every field; the
// desktop shows title and message and keeps the rest with the schedule.
struct LocalNotification {
    enum class Importance { Default, High, Max };

    int id = 0;
    std::chrono::seconds delay{0};
    std::string title;
    std::string message;
    std::string ticker;
    bool sound = true;
    bool vibrate = true;
    std::vector<int> vibrationPatternMs;
    bool lights = true;
    std::array<float, 4> lightColor{1.0f, 0.0f, 0.0f, 1.0f};
    int lightOnMs = 1000;
    int lightOffMs = 1000;
    std::string smallIcon;
    std::array<float, 4> smallIconColor{0.0f, 0.5f, 0.0f, 1.0f};
    std::string largeIcon;
    bool exactTiming = false;
    Importance importance = Importance::Default;
    std::string callbackData;
    bool repeat = false;
};

// A notification waiting in the schedule.
struct ScheduledNotification {
    int id = 0;
    std::chrono::system_clock::time_point due;
    std::string title;
    std::string message;
    std::string callbackData;
    // True when the desktop's own scheduler will show it while the game is closed; false when it
    // is only kept in the schedule.
    bool handedToDesktop = false;
};

// Schedules local notifications. The schedule lives in the key-value store: the ids under
// "NotificationHelper.Scheduled" (decimal numbers separated by '|'), each notification's
// fields under "NotificationHelper.<id>.<field>". Delivery is the subclasses' business.
class NotificationScheduler {
public:
    static constexpr const char* kScheduledKey = "NotificationHelper.Scheduled";

    explicit NotificationScheduler(KeyValueStore& store) : store_(store) {}
    virtual ~NotificationScheduler() = default;

    // Adds the notification to the schedule, due its delay from now on the wall clock, and
    // returns its id.
    int schedule(const LocalNotification& notification);
    // Withdraws every scheduled notification and empties the schedule.
    void cancelAll();
    // The schedule, in the order it was made.
    std::vector<ScheduledNotification> scheduled() const;
    // Takes one notification off the schedule (it has been shown); false when it is not there.
    bool remove(int id);
    // The notification with this id, when it is scheduled.
    bool find(int id, ScheduledNotification& out) const;

protected:
    // Hands the notification to whatever shows it when it is due; true when something will.
    virtual bool deliverLater(const ScheduledNotification&) { return false; }
    // Tells the deliverer to forget the notification.
    virtual void withdraw(const ScheduledNotification&) {}

private:
    std::vector<int> ids() const;
    void writeIds(const std::vector<int>& ids);
    void forget(int id);

    KeyValueStore& store_;
};

// On a desktop with a per-user service manager (systemd --user): every notification becomes a
// transient timer that runs this program's `notifications show <id>` command when it is due,
// which puts it on the desktop through the session's notification service. The program and
// the data folder are the only things on that command line; the texts stay in the store.
class DesktopNotificationScheduler final : public NotificationScheduler {
public:
    DesktopNotificationScheduler(KeyValueStore& store, std::filesystem::path program, std::filesystem::path dataDir);

    // True when a per-user service manager answers.
    static bool userSchedulerAvailable();
    // The name of a notification's timer unit.
    static std::string unitName(int id);

protected:
    bool deliverLater(const ScheduledNotification& notification) override;
    void withdraw(const ScheduledNotification& notification) override;

private:
    std::filesystem::path program_;
    std::filesystem::path dataDir_;
    bool available_;
};

// Shows a notification on the desktop now (notify-send, with the texts as plain arguments).
// Returns false when it could not be shown.
bool showDesktopNotification(const ScheduledNotification& notification);

// The scheduler a played game uses on this platform. On the desktop it is the desktop's (see
// above); a browser page cannot wake a closed tab, so there the schedule is only kept in the
// store, for the game to read when it next runs.
std::unique_ptr<NotificationScheduler> makeSystemNotificationScheduler(KeyValueStore& store,
                                                                       const std::filesystem::path& program,
                                                                       const std::filesystem::path& dataDir);

NotificationScheduler& notificationScheduler();
// Replaces the scheduler; null restores the default one, which keeps its schedule in memory.
// Returns the previous one.
std::unique_ptr<NotificationScheduler> setNotificationScheduler(std::unique_ptr<NotificationScheduler> scheduler);

}  // namespace platform
