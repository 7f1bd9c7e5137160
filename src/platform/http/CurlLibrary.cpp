#include "platform/http/CurlLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>

namespace platform::http {
namespace {

template <typename Function>
bool find(void* library, const char* name, Function& entry, std::string& missing) {
    entry = reinterpret_cast<Function>(dlsym(library, name));
    if (!entry && missing.empty()) missing = name;
    return entry != nullptr;
}

}  // namespace

const char* curlLibraryFile() { return PINFLOW_CURL_LIBRARY; }

std::unique_ptr<const CurlLibrary> openCurlLibrary(const char* file, std::string& why) {
    const std::string named = std::string("the HTTP library (") + file + ")";
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* detail = dlerror();
        why = named + " cannot be loaded: " + (detail ? detail : "not found");
        return nullptr;
    }
    auto curl = std::make_unique<CurlLibrary>();
    std::string missing;
    find(library, "curl_global_init", curl->globalInit, missing);
    find(library, "curl_easy_init", curl->easyInit, missing);
    find(library, "curl_easy_setopt", curl->easySetopt, missing);
    find(library, "curl_easy_getinfo", curl->easyGetinfo, missing);
    find(library, "curl_easy_cleanup", curl->easyCleanup, missing);
    find(library, "curl_easy_strerror", curl->easyStrerror, missing);
    find(library, "curl_multi_init", curl->multiInit, missing);
    find(library, "curl_multi_add_handle", curl->multiAddHandle, missing);
    find(library, "curl_multi_remove_handle", curl->multiRemoveHandle, missing);
    find(library, "curl_multi_perform", curl->multiPerform, missing);
    find(library, "curl_multi_info_read", curl->multiInfoRead, missing);
    find(library, "curl_multi_cleanup", curl->multiCleanup, missing);
    // A library without every entry is not the one the client was built for; it is kept open all
    // the same, since what it loaded with it may not be safe to unload.
    if (!missing.empty()) {
        why = named + " has no " + missing;
        return nullptr;
    }
    if (curl->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        why = named + " cannot be started";
        return nullptr;
    }
    return curl;
}

const CurlLibrary* curlLibrary(std::string& why) {
    static std::once_flag once;
    static std::unique_ptr<const CurlLibrary> library;
    static std::string failure;
    std::call_once(once, [] { library = openCurlLibrary(curlLibraryFile(), failure); });
    if (!library) why = failure;
    return library.get();
}

}  // namespace platform::http
