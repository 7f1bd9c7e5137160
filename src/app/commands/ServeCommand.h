#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/commands/Subcommand.h"

namespace app {

// `pinflow serve [--port N] [--folder DIR]`: serves the sample remote documents and promotion
// images (assets/remote) on 127.0.0.1, so that a person can watch the game read them: it prints
// the flags that point the game at it.
class ServeCommand : public Subcommand {
public:
    CLI::App& add(CLI::App& program) override;
    int run(std::ostream& out) override;

    // `text` with control bytes written as %XX, fit for one line of the log.
    static std::string printable(std::string_view text);

private:
    int port_ = 8089;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace app
