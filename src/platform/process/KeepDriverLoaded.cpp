/*
 * In an AddressSanitizer build, walks the libraries loaded at the moment of the call and pins
 * those whose path contains a known driver name. Libraries that arrive later are not covered, so
 * the call belongs after the driver has been loaded.
 */
#include "platform/process/KeepDriverLoaded.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PINFLOW_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature above.
#define PINFLOW_LEAK_CHECKED 1
#endif

#ifdef PINFLOW_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#endif

namespace platform {

void keepDriverLoaded() {
#ifdef PINFLOW_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            bool driver = false;
            for (std::string_view part : {"_dri.so", "libgallium", "libLLVM", "libEGL_mesa", "libGLX_mesa", "libglapi"})
                driver = driver || name.find(part) != std::string_view::npos;
            if (driver) {
                // Takes a reference that is never given back, and marks the library never to unload.
                if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) (void)handle;
            }
            // Zero continues the walk; any other value would end it at this library.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace platform
