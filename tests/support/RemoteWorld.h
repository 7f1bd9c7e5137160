#pragma once

#include <memory>
#include <string>

#include "support/LocalServer.h"
#include "support/TestWorld.h"

class AdManager;

namespace testing_support {

// The shipped start-up scene pointed at a local server for both documents, on a network forced
// reachable. Frames run at the fixed step with a short sleep, so that game time runs a few
// times faster than wall time and the server has time to answer.
class RemoteWorld {
public:
    RemoteWorld();
    ~RemoteWorld();

    LocalServer& server() { return *server_; }
    TestWorld& world() { return *world_; }
    AdManager& manager();
    std::string url(const std::string& path) const { return server_->url(path); }

    // Serves the common document at its path and the promotion document of the Casual category.
    void serveCommon(const std::string& xml, const std::string& contentType = "text/xml");
    void servePromotion(const std::string& xml, const std::string& contentType = "text/xml");
    // A PNG of w x h pixels of one colour.
    static std::string png(int w, int h, uint32_t rgba = 0x3366ccff);

    // Loads the start-up scene; its first frame starts the downloads.
    void boot();
    // Runs frames until no transfer has been in flight for a few frames (at most a few seconds
    // of wall time). Returns false when transfers were still running at the end.
    bool settle();
    int framesUntilMenuLoads(int limit);

private:
    std::unique_ptr<LocalServer> server_;
    std::unique_ptr<TestWorld> world_;
};

}  // namespace testing_support
