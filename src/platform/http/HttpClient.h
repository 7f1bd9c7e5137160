#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::http {

// What a download is for; it decides the size cap and the content types accepted.
enum class Kind { Document, Image };

// The bounds every transfer runs within. The defaults suit a phone on a slow network.
struct Limits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    // A transfer slower than this many bytes a second for this long is given up.
    long lowSpeedBytesPerSecond = 16;
    long lowSpeedSeconds = 10;
    size_t documentBytes = size_t{1} << 20;
    size_t imageBytes = size_t{8} << 20;
    long maxRedirects = 5;
};

enum class Outcome {
    Pending,
    Ok,
    NetworkError,  // no answer: refused, unresolved, timed out, TLS failed
    HttpError,     // the server answered with a status of 400 or more
    Refused,       // against the rules: another protocol, too large, the wrong content type
    Cancelled,
};

struct Response {
    Outcome outcome = Outcome::Pending;
    long status = 0;  // the HTTP status, when the server answered
    std::string contentType;
    std::vector<uint8_t> body;
    // Why it failed, for the log.
    std::string error;

    bool ok() const { return outcome == Outcome::Ok; }
    std::string_view text() const {
        return {reinterpret_cast<const char*>(body.data()), body.size()};
    }
};

const char* toString(Outcome outcome);

class Client;

// One GET in flight. Dropping the handle cancels a transfer that has not finished, so a
// sequence that ends early leaves nothing behind.
class Download {
public:
    Download() = default;
    ~Download();
    Download(Download&& other) noexcept;
    Download& operator=(Download&& other) noexcept;
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    // A download that has already failed (no client to make it with).
    static Download failed(std::string url, Outcome outcome, std::string error);

    explicit operator bool() const { return static_cast<bool>(state_); }
    bool done() const;
    // The answer; its outcome is Pending until done().
    const Response& response() const;
    const std::string& url() const;
    void cancel();

    struct State;

private:
    friend class Client;
    explicit Download(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Asynchronous GETs: libcurl's multi interface on the desktop, the browser's fetch in the
// browser. Nothing here blocks: poll() moves every transfer on as far as it can without waiting
// and is called once a frame. Only http and https are spoken, redirects included; TLS
// certificates and host names are always checked.
class Client {
public:
    explicit Client(Limits limits = {});
    // Cancels whatever is still in flight.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Download get(const std::string& url, Kind kind);
    void poll();
    size_t inFlight() const;
    void cancelAll();
    const Limits& limits() const { return limits_; }

private:
    friend class Download;
    struct Impl;
    void cancel(Download::State& state);
    Limits limits_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::http
