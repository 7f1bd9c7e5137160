/*
 * Judges finished answers and implements the handle through which a caller owns a download. The
 * checks run from size to status to content type, and a failure loses its body. A Download shares
 * its state with the client while the transfer runs: destroying or overwriting the handle cancels
 * through the state's owner, and moving it passes the transfer on.
 */
#include <algorithm>
#include <cctype>

#include "platform/http/DownloadState.h"

namespace platform::http {
namespace {

// Reduces a header value to its bare type in lower case: "Text/XML ; charset=utf-8" becomes
// "text/xml". Without a semicolon the whole value is taken.
std::string mediaType(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    while (!type.empty() && std::isspace(static_cast<unsigned char>(type.back()))) type.pop_back();
    type.erase(0, std::min(type.find_first_not_of(" \t"), type.size()));
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

}  // namespace

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

bool isWebAddress(std::string_view url) { return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"); }

bool acceptedType(Kind kind, std::string_view contentType) {
    const std::string type = mediaType(contentType);
    if (type.empty() || type == "application/octet-stream" || type == "binary/octet-stream") return true;
    if (kind == Kind::Image) return type == "image/png" || type == "image/jpeg" || type == "image/jpg";
    // The length test turns down a bare "+xml", while "application/rss+xml" passes.
    return type == "text/xml" || type == "application/xml" || type == "text/plain" ||
           (type.size() > 4 && type.ends_with("+xml"));
}

void judgeAnswer(Download::State& state) {
    Response& r = state.response;
    if (state.overCap || r.body.size() > state.cap) {
        r.outcome = Outcome::Refused;
        r.error = "larger than " + std::to_string(state.cap) + " bytes";
    } else if (r.status >= 400) {
        // The status is judged before the type, so a 404 with an HTML page is reported as an HTTP
        // error and not as a wrong content type.
        r.outcome = Outcome::HttpError;
        r.error = "HTTP status " + std::to_string(r.status);
    } else if (!acceptedType(state.kind, r.contentType)) {
        r.outcome = Outcome::Refused;
        r.error = "content type '" + r.contentType + "' is not " +
                  (state.kind == Kind::Image ? "a PNG or JPEG image" : "an XML document");
    } else {
        r.outcome = Outcome::Ok;
    }
    if (r.outcome != Outcome::Ok) r.body.clear();
}

const char* toString(Outcome outcome) {
    switch (outcome) {
        case Outcome::Pending: return "pending";
        case Outcome::Ok: return "ok";
        case Outcome::NetworkError: return "network error";
        case Outcome::HttpError: return "HTTP error";
        case Outcome::Refused: return "refused";
        case Outcome::Cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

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
    if (this != &other) {
        // Without this the old transfer would run on with no handle left to stop it. The
        // self-check above keeps a self-move from cancelling its own transfer.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

// An empty handle is never done, although response() gives Cancelled for it, so waiting on one for
// done() would not end.
bool Download::done() const { return state_ && state_->response.outcome != Outcome::Pending; }

const Response& Download::response() const {
    // Static, so that the returned reference stays valid.
    static const Response none{Outcome::Cancelled, 0, {}, {}, "no transfer"};
    return state_ ? state_->response : none;
}

const std::string& Download::url() const {
    static const std::string none;
    return state_ ? state_->url : none;
}

void Download::cancel() {
    // The owner is null once a transfer has finished, so a completed answer is not overwritten
    // with Cancelled.
    if (state_ && state_->owner) state_->owner->cancel(*state_);
}

}  // namespace platform::http
