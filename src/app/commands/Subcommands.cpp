/*
 * Builds the list of subcommands that main adds to the parser and chooses from. A class that is
 * not pushed here cannot be reached from the command line.
 */
#include "app/commands/LevelsCommand.h"
#include "app/commands/NotificationsCommand.h"
#include "app/commands/ReplayCommand.h"
#include "app/commands/ServeCommand.h"
#include "app/commands/Subcommand.h"

namespace app {

std::vector<std::unique_ptr<Subcommand>> allSubcommands() {
    std::vector<std::unique_ptr<Subcommand>> commands;
    commands.push_back(std::make_unique<LevelsCommand>());
    commands.push_back(std::make_unique<NotificationsCommand>());
    commands.push_back(std::make_unique<ReplayCommand>());
    commands.push_back(std::make_unique<ServeCommand>());
    return commands;
}

}  // namespace app
