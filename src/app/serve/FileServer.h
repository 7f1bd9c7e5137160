#pragma once

// The HTTP server behind `pinflow serve`. It is built as a module of its own (pinflow-serve.so)
// that the command opens when it runs, so the HTTP server library and the TLS stack it links
// are loaded by `pinflow serve` alone and never by the game.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace app::serve {

struct ServeRequest {
    // A real folder, every link followed.
    std::filesystem::path folder;
    // 0 picks a free one.
    int port = 8089;
    std::ostream* out = nullptr;
    // Polled while serving; true ends it.
    bool (*quitRequested)() = nullptr;
};

// Serves the folder on 127.0.0.1 until quitRequested() says so; the program's exit status.
using ServeFiles = int (*)(const ServeRequest& request);

// `text` with control bytes written as %XX, fit for one line of the log.
std::string printable(std::string_view text);

}  // namespace app::serve

// The module's one entry point, of type app::serve::ServeFiles.
#define PINFLOW_SERVE_ENTRY "pinflow_serve_files"
