/*
 * Runs HTTP downloads on a libcurl multi handle without blocking the caller. Client::get checks
 * the scheme, sets up an easy handle and adds it to the active list; poll then moves the transfers
 * on, and onBody collects the bytes. When libcurl reports an end, settle turns the result into an
 * Outcome, and finish and drop release the transfer. Download and Client share each State, and its
 * owner pointer tells whether there is still something to cancel.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <stdexcept>

namespace platform::http {

// libcurl holds raw pointers to this object and its error buffer, so it must stay alive and in
// place until finish has cleaned up the easy handle. The client's active list keeps a reference
// for that time.
struct Download::State {
    std::string url;
    Kind kind = Kind::Document;
    size_t cap = 0;
    Response response;
    bool overCap = false;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Client* owner = nullptr;  // null once finished, or when the client has gone
};

namespace {

// If the start fails, the exception leaves the once flag unset, so the next Client tries again.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("the HTTP library (libcurl) cannot be started");
    });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

// Drops parameters, outer blanks and case: 'Text/XML ; charset=utf-8' becomes 'text/xml'.
std::string mediaType(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.pop_back();
    // An empty string gives npos here, which min brings down to the string's size.
    type.erase(0, std::min(type.find_first_not_of(" \t"), type.size()));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

// Storage hosts often send files without a type of their own; a captive portal's login page
// (text/html) or an image in place of a document is refused.
bool acceptedType(Kind kind, std::string_view contentType) {
    const std::string type = mediaType(contentType);
    if (type.empty() || type == "application/octet-stream" || type == "binary/octet-stream") return true;
    if (kind == Kind::Image) return type == "image/png" || type == "image/jpeg" || type == "image/jpg";
    // A type such as application/rss+xml passes by its suffix; the size test refuses a bare
    // '+xml'.
    return type == "text/xml" || type == "application/xml" || type == "text/plain" ||
           (type.size() > 4 && type.ends_with("+xml"));
}

// libcurl calls this once per chunk, so the body grows over several calls. The check comes before
// the append, which keeps the body within the cap: with a cap of 1000 and 900 bytes held, a chunk
// of 100 fits and one of 101 ends the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<Download::State*>(user);
    const size_t bytes = size * count;
    if (state->response.body.size() + bytes > state->cap) {
        // libcurl will report just a write error, so this flag is what lets settle call it Refused
        // and not NetworkError.
        state->overCap = true;
        return 0;  // ends the transfer with a write error
    }
    state->response.body.insert(state->response.body.end(), reinterpret_cast<uint8_t*>(data),
                                reinterpret_cast<uint8_t*>(data) + bytes);
    return bytes;
}

// Reads its facts from the easy handle, so it has to run before finish. The first matching test
// decides: size and redirect rules come before the general error test, which would otherwise
// swallow them, and the content type is judged last, on an answer that is otherwise good.
void settle(Download::State& state, CURLcode code, const Limits& limits) {
    Response& r = state.response;
    long status = 0;
    curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    // The pointer belongs to the easy handle and is null when the server sent no type, hence the
    // check and the copy.
    if (char* type = nullptr; curl_easy_getinfo(state.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        r.contentType = type;
    const std::string capText = "larger than " + std::to_string(state.cap) + " bytes";
    if (state.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.outcome = Outcome::Refused;
        r.error = capText;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        r.outcome = Outcome::Refused;
        r.error = "redirected to a protocol other than http or https";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        r.outcome = Outcome::Refused;
        r.error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
    } else if (code != CURLE_OK) {
        r.outcome = Outcome::NetworkError;
        // libcurl does not fill the buffer for every error, so the generic text for the code
        // stands in.
        r.error = state.errorBuffer[0] ? state.errorBuffer : curl_easy_strerror(code);
    } else if (status >= 400) {
        // libcurl counts a 404 as a completed transfer unless told otherwise, so the status needs
        // its own test.
        r.outcome = Outcome::HttpError;
        r.error = "HTTP status " + std::to_string(status);
    } else if (!acceptedType(state.kind, r.contentType)) {
        r.outcome = Outcome::Refused;
        r.error = "content type '" + r.contentType + "' is not " +
                  (state.kind == Kind::Image ? "a PNG or JPEG image" : "an XML document");
    } else {
        r.outcome = Outcome::Ok;
    }
    // Error pages and partial data are thrown away; the status and content type stay for the log.
    if (r.outcome != Outcome::Ok) r.body.clear();
}

}  // namespace

const char* toString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Pending: return "pending";
        case Outcome::Ok: return "ok";
        case Outcome::NetworkError: return "network error";
        case Outcome::HttpError: return "HTTP error";
        case Outcome::Refused: return "refused";
        case Outcome::Cancelled: return "cancelled";
    }
    return "unknown";
}

struct Client::Impl {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<Download::State>> active;

    // The easy handle must leave the multi handle before it is cleaned up. Clearing owner turns
    // later cancels into no-ops.
    void finish(Download::State& state) {
        if (state.easy) {
            curl_multi_remove_handle(multi, state.easy);
            curl_easy_cleanup(state.easy);
            state.easy = nullptr;
        }
        state.owner = nullptr;
    }
    void drop(const Download::State* state) {
        std::erase_if(active, [state](const auto& s) { return s.get() == state; });
    }
    // drop releases the client's reference and so comes last; the caller must hold its own
    // reference for the length of the call.
    void cancel(Download::State& state) {
        if (!state.owner) return;
        finish(state);
        state.response.outcome = Outcome::Cancelled;
        state.response.error = "cancelled";
        state.response.body.clear();
        drop(&state);
    }
};

Client::Client(Limits limits) : limits_(limits), impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("the HTTP library (libcurl) cannot make a transfer set");
}

// Cancelling first clears the owner in each State, so a Download that outlives the client does not
// call into it. It also empties the multi handle before that is cleaned up.
Client::~Client() {
    cancelAll();
    curl_multi_cleanup(impl_->multi);
}

// Failures do not throw: they come back as a Download that is already done and was never in the
// active list. A good request stays Pending until a later poll.
Download Client::get(const std::string& url, Kind kind) {
    auto state = std::make_shared<Download::State>();
    state->url = url;
    state->kind = kind;
    state->cap = kind == Kind::Image ? limits_.imageBytes : limits_.documentBytes;
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        state->response.outcome = Outcome::Refused;
        state->response.error = "only http and https addresses are fetched";
        return Download(state);
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        state->response.outcome = Outcome::NetworkError;
        state->response.error = "no transfer could be made";
        return Download(state);
    }
    state->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    // Stops a file whose announced length is over the cap; onBody counts the bytes when no length
    // was given.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state->cap));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which could disturb other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Pinflow");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
    // Lets poll get from a finished easy handle back to its State.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        // The handle never joined the multi handle, so it is cleaned up directly and owner stays
        // null.
        curl_easy_cleanup(easy);
        state->easy = nullptr;
        state->response.outcome = Outcome::NetworkError;
        state->response.error = "the transfer could not be started";
        return Download(state);
    }
    // The raw pointer relies on a Client staying at one address; it can be neither copied nor
    // moved.
    state->owner = this;
    impl_->active.push_back(state);
    return Download(state);
}

void Client::poll() {
    if (impl_->active.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Download::State* state = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &state);
        if (!state) continue;
        // The message becomes invalid once its handle is removed, so the result is read before
        // finish.
        settle(*state, message->data.result, limits_);
        impl_->finish(*state);
        impl_->drop(state);
    }
}

size_t Client::inFlight() const { return impl_->active.size(); }

void Client::cancelAll() {
    while (!impl_->active.empty()) {
        // The copy keeps the State alive while cancel erases its list entry. The loop ends because
        // active entries have an owner; without one, cancel would return early and remove nothing.
        const std::shared_ptr<Download::State> state = impl_->active.back();
        impl_->cancel(*state);
    }
}

// No owner is set, so cancelling or destroying the result does nothing more.
Download Download::failed(std::string url, Outcome outcome, std::string error) {
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    state->response.outcome = outcome;
    state->response.error = std::move(error);
    return Download(state);
}

Download::~Download() { cancel(); }

Download::Download(Download&& other) noexcept : state_(std::move(other.state_)) {}

Download& Download::operator=(Download&& other) noexcept {
    // Without this test a self-move would cancel the handle's own transfer.
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

// An empty handle is not done, although response() gives it a Cancelled outcome, so test the
// handle itself before waiting on it.
bool Download::done() const { return state_ && state_->response.outcome != Outcome::Pending; }

const Response& Download::response() const {
    static const Response none{Outcome::Cancelled, 0, {}, {}, "no transfer"};
    return state_ ? state_->response : none;
}

const std::string& Download::url() const {
    static const std::string none;
    return state_ ? state_->url : none;
}

// A finished transfer has no owner, so its outcome and body survive a late cancel.
void Download::cancel() {
    if (state_ && state_->owner) state_->owner->impl_->cancel(*state_);
}

}  // namespace platform::http
