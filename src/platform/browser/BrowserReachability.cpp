#include <emscripten.h>

#include "platform/reachability/Reachability.h"

namespace platform {
namespace {

// 0: offline, 1: a cellular connection, 2: anything else. Browsers that do not say what the
// connection is (most desktop ones) count as a local network.
EM_JS(int, browserConnection, (), {
    if (!navigator.onLine) return 0;
    const connection = navigator.connection;
    return connection && connection.type === "cellular" ? 1 : 2;
});

}  // namespace

NetworkReachability deviceReachability() {
    switch (browserConnection()) {
        case 0: return NetworkReachability::NotReachable;
        case 1: return NetworkReachability::ReachableViaCarrierDataNetwork;
        default: return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
}

}  // namespace platform
