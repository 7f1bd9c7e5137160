#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// One `pinflow <name> ...` command. It adds its own CLI11 subcommand with its options to the
// program's parser and runs when the user chose it. To add a command, write a class in a file of
// its own under app/commands/ and list it in allSubcommands().
class Subcommand {
public:
    virtual ~Subcommand() = default;
    // Adds the subcommand to the parser and returns it, so the program can tell whether it was chosen.
    virtual CLI::App& add(CLI::App& program) = 0;
    // Runs the chosen command; the return value is the program's exit status.
    virtual int run(std::ostream& out) = 0;
};

std::vector<std::unique_ptr<Subcommand>> allSubcommands();

}  // namespace app
