#include "app/commands/ServeCommand.h"

#include <CLI/CLI.hpp>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <thread>

#include "session/GameSession.h"
#include "platform/app/AppInfo.h"

namespace app {
namespace {

struct ServedFile {
    std::string body;
    std::string type;
};

const char* typeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".xml") return "text/xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return nullptr;
}

// Every document and image of the folder, read once, by its address path. Nothing outside this
// list is ever answered, so no request can reach another file.
std::map<std::string, ServedFile> readFolder(const std::filesystem::path& folder, const std::string& base) {
    std::map<std::string, ServedFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const char* type = entry.is_regular_file() ? typeOf(entry.path()) : nullptr;
        if (!type) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (entry.path().extension() == ".xml") body = std::regex_replace(body, std::regex("\\{host\\}"), base);
        files["/" + std::filesystem::relative(entry.path(), folder).generic_string()] = {std::move(body), type};
    }
    return files;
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
    const std::filesystem::path folder = folder_.value_or(defaultAssetsDir() / "remote");
    if (!std::filesystem::is_directory(folder)) {
        out << "pinflow serve: there is no folder '" << folder.string() << "'\n";
        return 1;
    }
    httplib::Server server;
    const int port = port_ == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port_) ? port_ : -1);
    if (port <= 0) {
        out << "pinflow serve: cannot listen on 127.0.0.1:" << port_ << " (is it in use? try --port 0)\n";
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    const std::map<std::string, ServedFile> files = readFolder(folder, base);
    server.Get(".*", [&files](const httplib::Request& request, httplib::Response& response) {
        auto it = files.find(request.path);
        if (it == files.end()) {
            response.status = 404;
            return;
        }
        response.set_content(it->second.body, it->second.type.c_str());
    });
    server.set_logger([&out](const httplib::Request& request, const httplib::Response& response) {
        out << "pinflow serve: " << response.status << " " << request.path << "\n" << std::flush;
    });
    out << "pinflow serve: " << files.size() << " files from " << folder.string() << " on " << base << "\n"
        << "play against them with:\n"
        << "  pinflow --set config_host=" << base << " --set promotion_endpoint=" << base
        << " --set reachability=local\n"
        << "stop with Ctrl+C\n"
        << std::flush;
    std::thread listener([&server] { server.listen_after_bind(); });
    while (!platform::quitRequested() && server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    listener.join();
    return 0;
}

}  // namespace app
