#include "app/serve/FileServer.h"

#include <httplib.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <regex>
#include <thread>

namespace app::serve {
namespace {

// Answers are read when asked for; nothing in the sample folder comes near this.
constexpr std::uintmax_t kLargestFile = 16u << 20;
// Requests in flight at once; more wait their turn, and idle ones are dropped after the timeout.
constexpr size_t kWorkers = 16;
constexpr time_t kIdleMilliseconds = 250;

const char* typeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".xml") return "text/xml";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return nullptr;
}

// The file an address path names, or nothing: only regular files of a served type whose real
// place (every link followed) lies inside the folder.
std::optional<std::filesystem::path> servedFile(const std::filesystem::path& root, const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return std::nullopt;
    const std::filesystem::path relative = std::filesystem::path(path.substr(1)).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(root / relative, ec);
    if (ec || !typeOf(real) || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
    const auto inside = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (inside.first != root.end()) return std::nullopt;
    return real;
}

// The files the folder serves, counted for the banner without reading them.
size_t countServed(const std::filesystem::path& root) {
    size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        // Built by appending: GCC 12 at -O3 takes "/" + path for an overlapping copy (-Wrestrict).
        std::string address = "/";
        address += std::filesystem::relative(it->path(), root, ec).generic_string();
        if (servedFile(root, address)) ++count;
    }
    return count;
}

}  // namespace

// A request path with its control bytes (and the escape itself) written as %XX, so that no
// request can start a line of its own in the log.
std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int serveFiles(const ServeRequest& asked) {
    const std::filesystem::path& folder = asked.folder;
    std::ostream& out = *asked.out;
    const int wanted = asked.port;
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.set_read_timeout(0, kIdleMilliseconds * 1000);
    server.set_write_timeout(0, kIdleMilliseconds * 1000);
    // One request a connection: a client that goes quiet after its answer holds no worker.
    server.set_keep_alive_max_count(1);
    // A connection has its request sent within moments on this machine; one that sends nothing
    // is dropped at once rather than left holding a worker.
    server.set_keep_alive_timeout(0);
    // The listener looks up this often, so that a stop never waits on a blocked accept.
    server.set_idle_interval(0, 100000);
    const int port = wanted == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", wanted) ? wanted : -1);
    if (port <= 0) {
        out << "pinflow serve: cannot listen on 127.0.0.1:" << wanted << " (is it in use? try --port 0)\n";
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    server.Get(".*", [&folder, &base](const httplib::Request& request, httplib::Response& response) {
        const auto file = servedFile(folder, request.path);
        std::error_code sizeError;
        if (!file) {
            response.status = 404;
            return;
        }
        if (std::filesystem::file_size(*file, sizeError) > kLargestFile || sizeError) {
            response.status = 413;
            return;
        }
        std::ifstream in(*file, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (body.size() > kLargestFile) {  // grew since it was measured
            response.status = 413;
            return;
        }
        if (file->extension() == ".xml") body = std::regex_replace(body, std::regex("\\{host\\}"), base);
        response.set_content(body, typeOf(*file));
    });
    std::mutex logLock;
    server.set_logger([&out, &logLock](const httplib::Request& request, const httplib::Response& response) {
        const std::lock_guard<std::mutex> hold(logLock);
        out << "pinflow serve: " << response.status << " " << printable(request.path) << "\n" << std::flush;
    });
    out << "pinflow serve: " << countServed(folder) << " files from " << folder.string() << " on " << base << "\n"
        << "play against them with:\n"
        << "  pinflow --set config_host=" << base << " --set promotion_endpoint=" << base
        << " --set reachability=local\n"
        << "stop with Ctrl+C\n"
        << std::flush;
    // The quit signals go to this thread alone: the server's threads never see them.
    sigset_t quitSignals, previous;
    sigemptyset(&quitSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&quitSignals, signal);
    pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
    std::atomic<bool> ended{false};
    std::thread listener([&server, &ended] {
        server.listen_after_bind();
        ended = true;
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    while (!asked.quitRequested() && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A stop before the listener has begun would be lost, and the listener would never end.
    while (!ended && !server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.stop();
    listener.join();
    return 0;
}

}  // namespace app::serve

extern "C" __attribute__((visibility("default"))) int pinflow_serve_files(const app::serve::ServeRequest& asked) {
    return app::serve::serveFiles(asked);
}
