/*
 * Lists the notifications kept in the progress database, or shows one on the desktop and takes it
 * off the schedule. add binds the options; run picks the data folder, checks that it holds a
 * database and calls the matching function, which opens the store for itself. The result is the
 * exit status: for show, 1 means that the notification was not found or not shown.
 */
#include "app/commands/NotificationsCommand.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <ostream>

#include "platform/app/DataDirectory.h"
#include "platform/notifications/NotificationScheduler.h"
#include "platform/store/SqliteStore.h"

namespace app {
namespace {

std::string localTime(std::chrono::system_clock::time_point moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    // A four-digit year makes 16 characters and the terminator, which fits.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

CLI::App& NotificationsCommand::add(CLI::App& program) {
    CLI::App& notifications = *program.add_subcommand("notifications", "the notifications the game has scheduled");
    notifications.require_subcommand(1);
    list_ = notifications.add_subcommand("list", "list the scheduled notifications and when they are due");
    show_ = notifications.add_subcommand("show", "show a scheduled notification on the desktop now (its timer runs this)");
    show_->add_option("ID", id_, "the notification's id")->required()->check(CLI::NonNegativeNumber);
    // Both subcommands can share dataDir_ because require_subcommand(1) lets only one of them be
    // chosen.
    for (CLI::App* command : {list_, show_})
        command->add_option("--data-dir", dataDir_, "where progress is kept (default: ~/.local/share/pinflow)")
            ->type_name("DIR");
    return notifications;
}

int NotificationsCommand::run(std::ostream& out) {
    const std::filesystem::path dir = dataDir_.value_or(platform::defaultDataDirectory());
    // Checked before a store is opened on the path. Having no database is an ordinary empty answer
    // for list, but a failure for show, which was asked for a particular id.
    if (!std::filesystem::exists(dir / "progress.db")) {
        out << "no notifications scheduled (the game has not run with " << dir.string() << ")\n";
        return show_->parsed() ? 1 : 0;
    }
    if (show_->parsed()) return showNotification(dir, id_, out);
    return listNotifications(dir, out);
}

int listNotifications(const std::filesystem::path& dataDir, std::ostream& out) {
    platform::SqliteStore store(dataDir / "progress.db");
    platform::NotificationScheduler schedule(store);
    const auto scheduled = schedule.scheduled();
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
    // find fills n when the id is on the schedule; otherwise nothing is shown and the status is 1.
    if (!schedule.find(id, n)) {
        out << "no notification " << id << " is scheduled (the game was started since?)\n";
        return 1;
    }
    // The result is kept because the entry is removed either way: a notification the desktop could
    // not show leaves the schedule too, and only the exit status tells of it.
    const bool shown = platform::showDesktopNotification(n);
    schedule.remove(id);
    return shown ? 0 : 1;
}

}  // namespace app
