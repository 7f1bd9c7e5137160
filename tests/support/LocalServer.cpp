/*
 * Runs a small HTTP or HTTPS server on the loopback address so that tests can fetch from real
 * sockets. Both constructors end in start(), which binds a free port, listens on a separate thread
 * and waits for it to come up. Replies are registered per path through on(), which also counts
 * requests; fixed bodies, redirects and stalls are built on it.
 */
#include "support/LocalServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>

namespace testing_support {

struct LocalServer::Counts {
    // Handlers count on the server's threads while a test reads on its own, so both sides take
    // this lock.
    mutable std::mutex mutex;
    std::map<std::string, int> hits;
    void add(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }
};

LocalServer::LocalServer()
    : server_(std::make_unique<httplib::Server>()),
      stopping_(std::make_shared<std::atomic<bool>>(false)),
      counts_(std::make_shared<Counts>()) {
    start();
}

LocalServer::LocalServer(const std::string& certificate, const std::string& key)
    : server_(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str())),
      tls_(true),
      stopping_(std::make_shared<std::atomic<bool>>(false)),
      counts_(std::make_shared<Counts>()) {
    start();
}

void LocalServer::start() {
    // Binding happens before the thread starts, so the port is known as soon as the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server cannot listen on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits at most about two seconds, in steps of a millisecond, and then carries on without an
    // error.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
    *stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string LocalServer::base() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

void LocalServer::on(const std::string& path, Handler handler) {
    server_->Get(path, [counts = counts_, path, handler = std::move(handler)](const httplib::Request& req,
                                                                              httplib::Response& res) {
        // Counting comes before the handler, so a request is recorded even when its reply stalls.
        counts->add(path);
        handler(req, res);
    });
}

void LocalServer::serve(const std::string& path, std::string body, std::string contentType, int status) {
    on(path, [body = std::move(body), contentType = std::move(contentType), status](const httplib::Request&,
                                                                                    httplib::Response& res) {
        res.status = status;
        res.set_content(body, contentType.c_str());
    });
}

void LocalServer::redirect(const std::string& path, const std::string& to) {
    on(path, [to](const httplib::Request&, httplib::Response& res) { res.set_redirect(to); });
}

void LocalServer::stall(const std::string& path) {
    on(path, [stopping = stopping_](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/xml", [stopping](size_t, httplib::DataSink&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Returning true without writing makes the server ask again, so the client keeps
            // waiting for a body until the flag is set.
            return !*stopping;  // nothing is ever written
        });
    });
}

int LocalServer::hits(const std::string& path) const {
    std::lock_guard lock(counts_->mutex);
    auto it = counts_->hits.find(path);
    // A path that was never requested gives 0, and find() avoids adding an entry for it.
    return it == counts_->hits.end() ? 0 : it->second;
}

int LocalServer::closedPort() {
    // A port the system just handed out and that is closed again at once.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The port was left at zero, so bind let the system choose; this call reads back its choice.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace testing_support
