/*
 * Supplies the browser's notification scheduler: the plain NotificationScheduler working on the
 * given store, with both directory paths ignored.
 */
#include "platform/notifications/NotificationScheduler.h"

namespace platform {

std::unique_ptr<NotificationScheduler> makeSystemNotificationScheduler(KeyValueStore& store,
                                                                       const std::filesystem::path&,
                                                                       const std::filesystem::path&) {
    return std::make_unique<NotificationScheduler>(store);
}

}  // namespace platform
