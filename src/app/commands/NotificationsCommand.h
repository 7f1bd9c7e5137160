#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/commands/Subcommand.h"

namespace app {

// `pinflow notifications list|show ID [--data-dir DIR]`.
class NotificationsCommand : public Subcommand {
public:
    CLI::App& add(CLI::App& program) override;
    int run(std::ostream& out) override;

private:
    CLI::App* list_ = nullptr;
    CLI::App* show_ = nullptr;
    int id_ = 0;
    std::optional<std::filesystem::path> dataDir_;
};

// `pinflow notifications list`: the notifications the game has scheduled in this data folder,
// when they are due and whether the desktop's scheduler will show them.
int listNotifications(const std::filesystem::path& dataDir, std::ostream& out);
// `pinflow notifications show ID`: what a desktop timer runs when a notification is due: puts it
// on the desktop and takes it off the schedule.
int showNotification(const std::filesystem::path& dataDir, int id, std::ostream& out);

}  // namespace app
