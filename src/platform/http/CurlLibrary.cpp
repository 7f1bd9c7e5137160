/*
 * Loads libcurl at run time and hands out a table of its entry points. The table is returned only
 * after the lookups and libcurl's global initialisation have succeeded, so its holders need not
 * check single entries. One such result is kept for the whole process.
 */
#include "platform/http/CurlLibrary.h"

#include "platform/process/OnceOpened.h"
#include "platform/process/RuntimeLibrary.h"

namespace platform::http {

const char* curlLibraryFile() { return PINFLOW_CURL_LIBRARY; }

std::unique_ptr<const CurlLibrary> openCurlLibrary(const char* file, std::string& why) {
    RuntimeLibrary library(file);
    auto curl = std::make_unique<CurlLibrary>();
    library.find("curl_global_init", curl->globalInit);
    library.find("curl_easy_init", curl->easyInit);
    library.find("curl_easy_setopt", curl->easySetopt);
    library.find("curl_easy_getinfo", curl->easyGetinfo);
    library.find("curl_easy_cleanup", curl->easyCleanup);
    library.find("curl_easy_strerror", curl->easyStrerror);
    library.find("curl_multi_init", curl->multiInit);
    library.find("curl_multi_add_handle", curl->multiAddHandle);
    library.find("curl_multi_remove_handle", curl->multiRemoveHandle);
    library.find("curl_multi_perform", curl->multiPerform);
    library.find("curl_multi_info_read", curl->multiInfoRead);
    library.find("curl_multi_cleanup", curl->multiCleanup);
    // The lookups above are not checked one by one; this single question covers them, and an empty
    // text counts as success.
    why = library.problem("the HTTP library");
    if (!why.empty()) return nullptr;
    // libcurl's global initialisation has to come before its other calls.
    if (curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        why = std::string("the HTTP library (") + file + ") cannot be started";
        return nullptr;
    }
    return curl;
}

const CurlLibrary* curlLibrary(std::string& why) {
    static OnceOpened<CurlLibrary> library;
    return library.get([](std::string& failure) { return openCurlLibrary(curlLibraryFile(), failure); }, why);
}

}  // namespace platform::http
