/*
 * Settles which folder to serve, loads the server from a separate module and hands it the request.
 * The candidate places are tried in order and the first module with the entry function is used; if
 * none has it, the reasons gathered on the way are printed and the exit status is 1. Otherwise the
 * server's own return value becomes the exit status.
 */
#include "app/commands/ServeCommand.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <vector>

#include "app/serve/FileServer.h"
#include "platform/app/AppInfo.h"
#include "platform/process/RuntimeLibrary.h"
#include "session/GameSession.h"

namespace app {
namespace {

// The server module lies beside the program in a build tree and in PINFLOW_SERVE_MODULE_DIR,
// taken from the program's folder, in an installed one.
std::vector<std::filesystem::path> serverModulePlaces() {
    std::error_code ec;
    // This link names the running program whatever the working directory or PATH. If it cannot be
    // read, the list is empty and no module is tried.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path folder = program.parent_path();
    // Normalising folds any ".." away: /usr/bin joined with ../lib/x becomes /usr/lib/x, which
    // also reads better in the error text.
    return {folder / PINFLOW_SERVE_MODULE, (folder / PINFLOW_SERVE_MODULE_DIR / PINFLOW_SERVE_MODULE).lexically_normal()};
}

// The module's entry, opened once; null with `why` when no place holds a module that has it.
serve::ServeFiles openServerModule(std::string& why) {
    why = std::string("the server module (") + PINFLOW_SERVE_MODULE + ") cannot be loaded:";
    for (const std::filesystem::path& place : serverModulePlaces()) {
        std::error_code ec;
        if (!std::filesystem::exists(place, ec)) {
            why += "\n  " + place.string() + ": not there";
            continue;
        }
        platform::RuntimeLibrary module(place.c_str());
        serve::ServeFiles entry = nullptr;
        module.find(PINFLOW_SERVE_ENTRY, entry);
        if (entry) return entry;
        why += "\n  " + module.problem("the module");
    }
    return nullptr;
}

}  // namespace

CLI::App& ServeCommand::add(CLI::App& program) {
    CLI::App& serve = *program.add_subcommand(
        "serve", "serve the sample remote documents and promotion images on 127.0.0.1 until stopped");
    serve.add_option("--port", port_, "the port (default 8089; 0 picks a free one)")->check(CLI::Range(0, 65535));
    serve.add_option("--folder", folder_, "the folder to serve (default: the assets' remote folder)")
        ->type_name("DIR");
    return serve;
}

int ServeCommand::run(std::ostream& out) {
    // The default is worked out here and not in add, because main calls chooseAssetsDir between
    // parsing and run.
    const std::filesystem::path given = folder_.value_or(defaultAssetsDir() / "remote");
    std::error_code ec;
    // The server compares each file's real path with this folder, part by part, so a folder
    // reached through a link has to be resolved first or no file would match.
    const std::filesystem::path folder = std::filesystem::canonical(given, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        out << "pinflow serve: there is no folder '" << given.string() << "'\n";
        return 1;
    }
    std::string why;
    const serve::ServeFiles serveFiles = openServerModule(why);
    if (!serveFiles) {
        out << "pinflow serve: " << why << "\n";
        return 1;
    }
    return serveFiles({.folder = folder, .port = port_, .out = &out, .quitRequested = &platform::quitRequested});
}

}  // namespace app
