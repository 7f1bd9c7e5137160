#pragma once

#include "checker/LevelChecker.h"
#include "app/commands/Subcommand.h"

namespace app {

// `pinflow levels check [N...] [-j JOBS] [--pictures FOLDER]`: the level checker (docs/level-authoring.md).
class LevelsCommand : public Subcommand {
public:
    CLI::App& add(CLI::App& program) override;
    int run(std::ostream& out) override;

private:
    CLI::App* check_ = nullptr;
    LevelCheckOptions options_;
};

}  // namespace app
