/*
 * Registers the levels command with its three nested commands and runs the chosen one. The check
 * and sheet commands fill the same options object and end in the same function, while likeness
 * takes no options and has its own. The add method must come before run, since it sets the pointer
 * that run tests.
 */
#include "app/commands/LevelsCommand.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace app {

CLI::App& LevelsCommand::add(CLI::App& program) {
    CLI::App& levels = *program.add_subcommand("levels", "work on the game's levels");
    // Without this, a bare "levels" would parse and run would start a full check.
    levels.require_subcommand(1);
    check_ = levels.add_subcommand("check", "play every level in every order of its moves and report");
    check_->add_option("N", options_.levels, "the levels to check (default: every shipped level)")
        ->check(CLI::PositiveNumber);
    check_->add_option("-j,--jobs", options_.jobs, "games to run side by side (default: one per core)")
        ->check(CLI::PositiveNumber);
    check_->add_option("--pictures", options_.pictures, "draw every order of each level, after each action, into FOLDER")
        ->type_name("FOLDER");
    check_->add_option("--replays", options_.replays, "write a replay of every order of each level into FOLDER")
        ->type_name("FOLDER");
    check_->add_option("--sheet", options_.sheet, "draw the checked levels' set-ups as one picture into FILE (PNG)")
        ->type_name("FILE");
    sheet_ = levels.add_subcommand("sheet", "check the levels and draw their set-ups, numbers, mechanics and stars as one picture");
    // Fills the same field as --sheet of the check command. Being added before N, it takes the
    // first argument: "sheet out.png 3 4" draws levels 3 and 4 into out.png.
    sheet_->add_option("FILE", options_.sheet, "the picture to write (PNG)")->required()->type_name("FILE");
    sheet_->add_option("N", options_.levels, "the levels to draw (default: every shipped level)")
        ->check(CLI::PositiveNumber);
    sheet_->add_option("-j,--jobs", options_.jobs, "games to run side by side (default: one per core)")
        ->check(CLI::PositiveNumber);
    likeness_ = levels.add_subcommand("likeness", "print how alike every two levels' set-ups are");
    return levels;
}

int LevelsCommand::run(std::ostream& out) {
    if (likeness_->parsed()) return runLikenessTable(out);
    return runLevelCheck(options_, out);
}

}  // namespace app
