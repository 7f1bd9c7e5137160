// The longest headless frame while the remote documents and images stall: a local server
// accepts every request and never answers, and the game runs its start-up and the game scene
// through it. The same run with no network is the baseline. Prints both.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "ads/config/Downloads.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Runners.h"
#include "engine/render/RenderDevice.h"
#include "platform/log/Log.h"

namespace {

constexpr int kFrames = 900;  // 15 s of game time: start-up, the game scene's load, the menu

struct Figures {
    double longest = 0, p99 = 0, median = 0;
    size_t inFlight = 0;
};

Figures run(const std::string& host, const char* reachability) {
    const auto dataDir = std::filesystem::temp_directory_path() / "pinflow-stalled-download-bench";
    std::filesystem::remove_all(dataDir);
    app::CommandLine cl;
    cl.headless = true;
    cl.dataDir = dataDir;
    cl.settings = {{"config_host", host}, {"promotion_endpoint", host}, {"reachability", reachability}};
    Figures figures;
    {
        app::GameSession session(cl);
        app::addRenderer(session.engine(), nullptr);
        session.start();
        engine::Engine& engine = session.engine();
        std::vector<double> ms;
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine.runFrames(1);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (i == kFrames - 1) figures.inFlight = engine.system<DownloadSystem>()->client().inFlight();
        }
        std::sort(ms.begin(), ms.end());
        figures.longest = ms.back();
        figures.p99 = ms[ms.size() * 99 / 100];
        figures.median = ms[ms.size() / 2];
    }
    std::filesystem::remove_all(dataDir);
    return figures;
}

}  // namespace

int main() {
    platform::log::setSink([](platform::log::Level, std::string_view) {});
    httplib::Server server;
    const int port = server.bind_to_any_port("127.0.0.1");
    bool stopping = false;
    server.Get(".*", [&stopping](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/xml", [&stopping](size_t, httplib::DataSink&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return !stopping;
        });
    });
    std::thread listener([&server] { server.listen_after_bind(); });
    const std::string host = "http://127.0.0.1:" + std::to_string(port);

    const Figures stalled = run(host, "local");
    const Figures baseline = run(host, "none");
    stopping = true;
    server.stop();
    listener.join();

    std::printf("%d headless frames, milliseconds a frame:   longest   99th pct   median\n", kFrames);
    std::printf("documents stalled (%zu still in flight):    %8.3f   %8.3f   %8.3f\n", stalled.inFlight, stalled.longest,
                stalled.p99, stalled.median);
    std::printf("no network (baseline):                     %8.3f   %8.3f   %8.3f\n", baseline.longest, baseline.p99,
                baseline.median);
    return 0;
}
