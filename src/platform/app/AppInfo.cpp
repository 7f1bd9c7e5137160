#include "platform/app/AppInfo.h"

namespace platform {
namespace {
bool g_quit = false;
}

void requestQuit() { g_quit = true; }
bool quitRequested() { return g_quit; }
void clearQuitRequest() { g_quit = false; }

}  // namespace platform
