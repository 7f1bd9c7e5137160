#pragma once

#include "checker/LevelChecker.h"
#include "app/commands/Subcommand.h"

namespace app {

// `pinflow levels check [N...] [-j JOBS] [--pictures FOLDER] [--sheet FILE]`, `pinflow levels sheet FILE [N...]` and
// `pinflow levels likeness`: the level checker and its pictures (docs/level-authoring.md).
class LevelsCommand : public Subcommand {
public:
    CLI::App& add(CLI::App& program) override;
    int run(std::ostream& out) override;

private:
    CLI::App* check_ = nullptr;
    CLI::App* sheet_ = nullptr;
    CLI::App* likeness_ = nullptr;
    LevelCheckOptions options_;
};

}  // namespace app
