#pragma once

#include <filesystem>
#include <optional>

#include "app/commands/Subcommand.h"

namespace app {

// `pinflow replay FILE [--window] [--screenshot FILE --at S]`: plays a recorded level again and
// prints its outcome.
class ReplayCommand : public Subcommand {
public:
    CLI::App& add(CLI::App& program) override;
    int run(std::ostream& out) override;

private:
    std::filesystem::path file_;
    bool window_ = false;
    std::optional<std::filesystem::path> screenshot_;
    std::optional<double> at_;
};

}  // namespace app
