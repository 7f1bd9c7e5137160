#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class SchemaBuilder;
}

// Brings the player back: at every start it cancels the notifications scheduled before and
// schedules one per text, each after its own delay counted from this start.
class NotificationHandler : public engine::Component {
public:
    static NotificationHandler* Instance;

    std::vector<std::string> Allnotificaiontexts;
    std::vector<int> AllTimervalueinhrs{24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264, 288, 312, 336};
    int Timervalueinhrs = 10;
    std::string content;
    int Notificationindexvalue = 0;

    void SetNotifications(const std::string& NotificationType);

    ~NotificationHandler() override;
    static void describe(engine::SchemaBuilder<NotificationHandler>& s);
    void onCreate() override;
};
