#include "platform/app/AppInfo.h"

#include <csignal>

namespace platform {
namespace {
// Written from a signal handler, so a lock-free flag and nothing else.
volatile std::sig_atomic_t g_quit = 0;

extern "C" void askToQuit(int) { g_quit = 1; }
}  // namespace

void requestQuit() { g_quit = 1; }
bool quitRequested() { return g_quit != 0; }
void clearQuitRequest() { g_quit = 0; }

void quitOnSignals() {
    struct sigaction action {};
    action.sa_handler = askToQuit;
    sigemptyset(&action.sa_mask);
    // Every signal only asks: tools such as timeout send one to the process and one to its group.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace platform
