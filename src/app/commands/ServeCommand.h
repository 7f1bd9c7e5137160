#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/commands/Subcommand.h"

namespace app {

// `pinflow serve [--port N] [--folder DIR]`: serves the sample remote documents and promotion
// images (assets/remote) on 127.0.0.1, so that a person can watch the game read them: it prints
// the flags that point the game at it. The server itself is a module (app/serve) opened here.
class ServeCommand : public Subcommand {
public:
    CLI::App& add(CLI::App& program) override;
    int run(std::ostream& out) override;

private:
    int port_ = 8089;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace app
