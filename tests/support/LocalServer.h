#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

// A real HTTP server on 127.0.0.1 at a free port, answering on its own thread while it lives.
class LocalServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LocalServer();
    // An https server with this certificate and key (PEM files).
    LocalServer(const std::string& certificate, const std::string& key);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string base() const;
    bool tls() const { return tls_; }
    std::string url(const std::string& path) const { return base() + path; }

    // Answers GET `path` with `body`.
    void serve(const std::string& path, std::string body, std::string contentType, int status = 200);
    void redirect(const std::string& path, const std::string& to);
    // Sends the headers and then nothing, until the server stops.
    void stall(const std::string& path);
    void on(const std::string& path, Handler handler);
    // How many requests came for `path`.
    int hits(const std::string& path) const;

    // A port nothing listens on.
    static int closedPort();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    void start();
    int port_ = 0;
    bool tls_ = false;
    std::shared_ptr<std::atomic<bool>> stopping_;
    struct Counts;
    std::shared_ptr<Counts> counts_;
};

}  // namespace testing_support
