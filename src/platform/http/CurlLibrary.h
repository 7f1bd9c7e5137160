#pragma once

// libcurl, opened on the first download rather than linked into the program: with it come TLS,
// SSH, LDAP, Kerberos and a dozen more libraries that a start with nothing to fetch never
// touches, and loading them all is most of what such a start costs. Only CurlClient.cpp uses it.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform::http {

// The part of libcurl the client calls, each entry typed from libcurl's own declaration.
struct CurlLibrary {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
};

// The file the dynamic loader is asked for: libcurl's soname, as found when the program was built.
const char* curlLibraryFile();

// Opens `file`, finds every entry and starts the library. Null when any step fails, with `why`
// naming the file and what went wrong. The library itself stays loaded for the rest of the process.
std::unique_ptr<const CurlLibrary> openCurlLibrary(const char* file, std::string& why);

// The program's libcurl, opened once on first use; later calls give the same answer.
const CurlLibrary* curlLibrary(std::string& why);

}  // namespace platform::http
