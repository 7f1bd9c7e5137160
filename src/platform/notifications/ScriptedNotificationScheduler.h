#pragma once

#include <vector>

#include "platform/notifications/NotificationScheduler.h"

namespace platform {

// A scheduler that keeps the schedule in the store like the real one and writes down what it
// would have handed to the desktop and withdrawn from it (tests).
class ScriptedNotificationScheduler final : public NotificationScheduler {
public:
    using NotificationScheduler::NotificationScheduler;

    std::vector<ScheduledNotification> delivered;
    std::vector<int> withdrawn;

protected:
    bool deliverLater(const ScheduledNotification& notification) override {
        delivered.push_back(notification);
        return true;
    }
    void withdraw(const ScheduledNotification& notification) override { withdrawn.push_back(notification.id); }
};

}  // namespace platform
