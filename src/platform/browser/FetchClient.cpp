// The HTTP client of the browser build: the browser's own fetch. The browser follows redirects
// and checks certificates itself; the sizes, content types and timeouts are held here to the
// same limits as on the desktop.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/http/DownloadState.h"

namespace platform::http {
namespace {

emscripten_fetch_t* fetchOf(const Download::State& state) { return static_cast<emscripten_fetch_t*>(state.transfer); }

// The value of the Content-Type header, from the raw header block.
std::string contentTypeOf(emscripten_fetch_t* fetch) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return {};
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    std::string type;
    char** pairs = emscripten_fetch_unpack_response_headers(headers.c_str());
    for (char** pair = pairs; pair && pair[0] && pair[1]; pair += 2) {
        std::string name = pair[0];
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == "content-type") {
            // The unpacked value keeps the blanks around it.
            type = pair[1];
            const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
            while (!type.empty() && isBlank(type.back())) type.pop_back();
            type.erase(0, std::find_if_not(type.begin(), type.end(), isBlank) - type.begin());
        }
    }
    emscripten_fetch_free_unpacked_response_headers(pairs);
    return type;
}

}  // namespace

struct Client::Impl {
    std::vector<std::shared_ptr<Download::State>> active;

    // Closes the browser's request; its callbacks no longer reach the state.
    static void release(Download::State& state) {
        if (emscripten_fetch_t* fetch = fetchOf(state)) {
            fetch->userData = nullptr;
            state.transfer = nullptr;
            emscripten_fetch_close(fetch);
        }
    }
    void finish(Download::State& state) {
        release(state);
        state.owner = nullptr;
        std::erase_if(active, [&state](const auto& s) { return s.get() == &state; });
    }
    void cancel(Download::State& state) {
        if (!state.owner) return;
        state.response.outcome = Outcome::Cancelled;
        state.response.error = "cancelled";
        state.response.body.clear();
        finish(state);
    }

    static void onSuccess(emscripten_fetch_t* fetch) {
        auto* state = static_cast<Download::State*>(fetch->userData);
        if (!state) return;
        Response& r = state->response;
        r.status = fetch->status;
        r.contentType = contentTypeOf(fetch);
        if (static_cast<uint64_t>(fetch->numBytes) > state->cap) {
            state->overCap = true;
        } else {
            const auto* bytes = reinterpret_cast<const uint8_t*>(fetch->data);
            r.body.assign(bytes, bytes + fetch->numBytes);
        }
        judgeAnswer(*state);
        state->owner->impl_->finish(*state);
    }
    static void onError(emscripten_fetch_t* fetch) {
        auto* state = static_cast<Download::State*>(fetch->userData);
        if (!state) return;
        Response& r = state->response;
        r.status = fetch->status;
        if (fetch->status >= 400) {
            // The server answered: its status says what went wrong.
            r.contentType = contentTypeOf(fetch);
            judgeAnswer(*state);
        } else {
            r.outcome = Outcome::NetworkError;
            // The browser says no more than this about a refused, unresolved or timed-out
            // request, or one the server does not allow this page to make.
            r.error = "no answer (unreachable, timed out or not allowed from this page)";
            r.body.clear();
        }
        state->owner->impl_->finish(*state);
    }
    // A body announced or grown past the cap is not waited for.
    static void onProgress(emscripten_fetch_t* fetch) {
        auto* state = static_cast<Download::State*>(fetch->userData);
        if (!state) return;
        if (fetch->totalBytes > state->cap || fetch->dataOffset + fetch->numBytes > state->cap) {
            state->overCap = true;
            state->response.status = fetch->status;
            judgeAnswer(*state);
            state->owner->impl_->finish(*state);
        }
    }
};

Client::Client(Limits limits) : limits_(limits), impl_(std::make_unique<Impl>()) {}

Client::~Client() { cancelAll(); }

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
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has no separate connect timeout: the whole transfer gets the total.
    attr.timeoutMSecs = static_cast<uint32_t>(limits_.totalTimeoutMs);
    attr.onsuccess = &Impl::onSuccess;
    attr.onerror = &Impl::onError;
    attr.onprogress = &Impl::onProgress;
    attr.userData = state.get();
    state->owner = this;
    impl_->active.push_back(state);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (state->owner) {
        state->transfer = fetch;
    } else if (fetch) {
        // The browser refused it at once and it has already come back through onError.
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
    }
    if (!fetch && state->owner) {
        state->response.outcome = Outcome::NetworkError;
        state->response.error = "the transfer could not be started";
        impl_->finish(*state);
    }
    return Download(state);
}

// The browser moves transfers on between frames and calls back when each ends: nothing to do.
void Client::poll() {}

void Client::cancel(Download::State& state) { impl_->cancel(state); }

size_t Client::inFlight() const { return impl_->active.size(); }

void Client::cancelAll() {
    while (!impl_->active.empty()) {
        const std::shared_ptr<Download::State> state = impl_->active.back();
        impl_->cancel(*state);
    }
}

}  // namespace platform::http
