// The longest headless frame while the remote documents and images stall: a local server
// accepts every request and never answers, and the game runs its start-up and the game scene
// through it. The same run with no network is the baseline. Prints both. The server's threads
// share the process (and, under taskset, the core), so a rare poll can be preempted by them.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "ads/config/Downloads.h"
#include "app/CommandLine.h"
#include "session/GameSession.h"
#include "app/Runners.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "platform/log/Log.h"

namespace {

constexpr int kFrames = 900;  // 15 s of game time: start-up, the game scene's load, the menu

struct Figures {
    double longest = 0, p99 = 0, median = 0;
    double longestBesidesLoad = 0;  // leaving out the frame that builds the game scene
    double longestPoll = 0;         // the HTTP client's own turn, timed apart
    size_t inFlight = 0;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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
        platform::http::Client& client = engine.system<DownloadSystem>()->client();
        std::vector<double> ms;
        for (int i = 0; i < kFrames; ++i) {
            const int before = engine.scenes().activeScene()->buildIndex();
            auto start = std::chrono::steady_clock::now();
            engine.runFrames(1);
            ms.push_back(millisecondsSince(start));
            if (engine.scenes().activeScene()->buildIndex() == before && i > 0)
                figures.longestBesidesLoad = std::max(figures.longestBesidesLoad, ms.back());
            start = std::chrono::steady_clock::now();
            client.poll();
            const double poll = millisecondsSince(start);
            figures.longestPoll = std::max(figures.longestPoll, poll);
        }
        figures.inFlight = client.inFlight();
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

    std::printf("%d headless frames, milliseconds:  longest frame  without the scene load  99th pct  median  "
                "longest HTTP poll\n",
                kFrames);
    for (const auto& [name, f] : {std::pair{"documents stalled:", stalled}, std::pair{"no network (baseline):", baseline}})
        std::printf("%-24s %8.3f %16.3f %17.3f %8.3f %10.3f\n", name, f.longest, f.longestBesidesLoad, f.p99, f.median,
                    f.longestPoll);
    std::printf("(%zu transfers still stalled at the end of the stalled run)\n", stalled.inFlight);
    return 0;
}
