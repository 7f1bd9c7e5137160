/*
 * Hooks the store's write failures to standard error and, when a toast handler exists at that
 * moment, to an on-screen toast as well.
 */
#include "session/SaveFailureWarning.h"

#include <cstdio>

#include "platform/store/KeyValueStore.h"
#include "screens/ToastHandler.h"

namespace app {

void warnWhenProgressIsNotSaved(platform::KeyValueStore& store) {
    store.onWriteFailure([](const std::string& reason) {
        std::fprintf(stderr, "pinflow: %s: %s\n", kProgressNotSaved, reason.c_str());
        if (ToastHandler::Instance) ToastHandler::Instance->ShowToast(kProgressNotSaved);
    });
}

}  // namespace app
