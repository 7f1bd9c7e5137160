#pragma once

// What the desktop's and the browser's HTTP clients share: the state of one download and the
// rules every answer is judged by. Only the clients include this.

#include <string>
#include <string_view>

#include "platform/http/HttpClient.h"

namespace platform::http {

struct Download::State {
    std::string url;
    Kind kind = Kind::Document;
    size_t cap = 0;
    Response response;
    bool overCap = false;
    void* transfer = nullptr;  // the client's own handle of the transfer while it runs
    char errorBuffer[256] = {};
    Client* owner = nullptr;  // null once finished, or when the client has gone
};

bool startsWithNoCase(std::string_view text, std::string_view prefix);
// True for an http or https address: nothing else is ever fetched.
bool isWebAddress(std::string_view url);
// Storage hosts often send files without a type of their own; a captive portal's login page
// (text/html) or an image in place of a document is refused.
bool acceptedType(Kind kind, std::string_view contentType);
// What a download that got an answer comes to: a status of 400 or more is an HTTP error, a
// body of the wrong type or over the cap is refused. Clears the body of a failure.
void judgeAnswer(Download::State& state);

}  // namespace platform::http
