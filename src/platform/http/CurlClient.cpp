/*
 * Runs GETs through libcurl's multi interface. get() sets up an easy handle and puts the
 * download's state on the active list; poll() moves the transfers on, and for each one that ends
 * settle() decides the outcome, finish() frees the handle and drop() takes the state off the list.
 * libcurl holds raw pointers to the state for the body, the error text and the way back from
 * handle to state, so the state must outlive its easy handle. The active list shares ownership
 * with the caller's Download to ensure that.
 */
#include <string>

#include "platform/http/CurlLibrary.h"
#include "platform/http/DownloadState.h"

namespace platform::http {

// libcurl may write up to CURL_ERROR_SIZE bytes into this buffer, whose size is fixed in a header
// that does not include curl.h.
static_assert(CURL_ERROR_SIZE <= sizeof(Download::State::errorBuffer), "libcurl's error text does not fit");

namespace {

CURL* easyOf(const Download::State& state) { return static_cast<CURL*>(state.transfer); }

// Takes a chunk whole or not at all: with a cap of 1000 and 900 bytes held, a chunk of 200 is
// turned down and the flag set, while one of 100 still fits.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<Download::State*>(user);
    const size_t bytes = size * count;
    if (state->response.body.size() + bytes > state->cap) {
        state->overCap = true;
        return 0;  // ends the transfer with a write error
    }
    state->response.body.insert(state->response.body.end(), reinterpret_cast<uint8_t*>(data),
                                reinterpret_cast<uint8_t*>(data) + bytes);
    return bytes;
}

// Must run before finish(), because the status and the content type are read from the easy handle.
void settle(const CurlLibrary& curl, Download::State& state, CURLcode code, const Limits& limits) {
    Response& r = state.response;
    CURL* easy = easyOf(state);
    long status = 0;
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    // The string belongs to the easy handle, so it is copied here; it is null when the server sent
    // no type.
    if (char* type = nullptr; curl.easyGetinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        r.contentType = type;
    if (code == CURLE_FILESIZE_EXCEEDED) state.overCap = true;
    // Tested before the other codes: a body stopped by onBody() arrives as a write error and would
    // otherwise be reported as a network error.
    if (state.overCap) {
        judgeAnswer(state);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        r.outcome = Outcome::Refused;
        r.error = "redirected to a protocol other than http or https";
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        r.outcome = Outcome::Refused;
        r.error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
    } else if (code != CURLE_OK) {
        r.outcome = Outcome::NetworkError;
        r.error = state.errorBuffer[0] ? state.errorBuffer : curl.easyStrerror(code);
    } else {
        judgeAnswer(state);
    }
    if (r.outcome != Outcome::Ok) r.body.clear();
}

}  // namespace

struct Client::Impl {
    // Both are made by the first download, so a client that never fetches never loads libcurl.
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<Download::State>> active;

    // False, with why, when no transfer can be made.
    bool ready(std::string& why) {
        // A non-null multi means that both steps succeeded. After a failure it stays null, and the
        // next get() tries again.
        if (multi) return true;
        curl = curlLibrary(why);
        if (!curl) return false;
        multi = curl->multiInit();
        if (!multi) why = "the HTTP library (libcurl) cannot make a transfer set";
        return multi != nullptr;
    }
    // libcurl wants an easy handle taken out of its multi handle before it is cleaned up. Clearing
    // the owner turns a later Download::cancel() into a no-op.
    void finish(Download::State& state) {
        if (CURL* easy = easyOf(state)) {
            curl->multiRemoveHandle(multi, easy);
            curl->easyCleanup(easy);
            state.transfer = nullptr;
        }
        state.owner = nullptr;
    }
    void drop(const Download::State* state) {
        std::erase_if(active, [state](const auto& s) { return s.get() == state; });
    }
    void cancel(Download::State& state) {
        if (!state.owner) return;
        finish(state);
        state.response.outcome = Outcome::Cancelled;
        state.response.error = "cancelled";
        state.response.body.clear();
        drop(&state);
    }
};

Client::Client(Limits limits) : limits_(limits), impl_(std::make_unique<Impl>()) {}

Client::~Client() {
    cancelAll();
    // Comes after cancelAll(), which has removed the easy handles. A non-null multi implies that
    // curl is set.
    if (impl_->multi) impl_->curl->multiCleanup(impl_->multi);
}

// Failures are returned as a download that is already done, with its reason, rather than as an
// empty handle. Those keep a null owner, so cancelling them changes nothing.
Download Client::get(const std::string& url, Kind kind) {
    auto state = std::make_shared<Download::State>();
    state->url = url;
    state->kind = kind;
    state->cap = kind == Kind::Image ? limits_.imageBytes : limits_.documentBytes;
    if (!isWebAddress(url)) {
        state->response.outcome = Outcome::Refused;
        state->response.error = "only http and https addresses are fetched";
        return Download(state);
    }
    std::string why;
    if (!impl_->ready(why)) {
        state->response.outcome = Outcome::NetworkError;
        state->response.error = why;
        return Download(state);
    }
    const CurlLibrary& curl = *impl_->curl;
    CURL* easy = curl.easyInit();
    if (!easy) {
        state->response.outcome = Outcome::NetworkError;
        state->response.error = "no transfer could be made";
        return Download(state);
    }
    state->transfer = easy;
    curl.easySetopt(easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect to another scheme ends with CURLE_UNSUPPORTED_PROTOCOL, which settle() reports as
    // refused.
    curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl.easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
    curl.easySetopt(easy, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    // Ends the transfer early when the server announces too large a size; onBody() catches a body
    // whose length was not announced.
    curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state->cap));
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which do not mix well with threads.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_USERAGENT, "Pinflow");
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, state.get());
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, state->errorBuffer);
    curl.easySetopt(easy, CURLOPT_PRIVATE, state.get());
    if (curl.multiAddHandle(impl_->multi, easy) != CURLM_OK) {
        curl.easyCleanup(easy);
        state->transfer = nullptr;
        state->response.outcome = Outcome::NetworkError;
        state->response.error = "the transfer could not be started";
        return Download(state);
    }
    state->owner = this;
    impl_->active.push_back(state);
    return Download(state);
}

void Client::poll() {
    // Also guards the dereference below: curl is null until the first download needs it.
    if (impl_->active.empty()) return;
    int running = 0;
    const CurlLibrary& curl = *impl_->curl;
    curl.multiPerform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl.multiInfoRead(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Download::State* state = nullptr;
        curl.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &state);
        if (!state) continue;
        // The message is no longer valid once its handle is removed, so its result is used before
        // finish(). The list lets go of the state last, since finish() still works on it.
        settle(curl, *state, message->data.result, limits_);
        impl_->finish(*state);
        impl_->drop(state);
    }
}

void Client::cancel(Download::State& state) { impl_->cancel(state); }

size_t Client::inFlight() const { return impl_->active.size(); }

void Client::cancelAll() {
    while (!impl_->active.empty()) {
        // This copy keeps the state alive while cancel() erases the list's own reference. Each
        // pass removes one entry, so the loop ends.
        const std::shared_ptr<Download::State> state = impl_->active.back();
        impl_->cancel(*state);
    }
}


}  // namespace platform::http
