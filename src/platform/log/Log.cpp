/*
 * Sends log lines through one on/off switch to one replaceable sink, both shared by the whole
 * process.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace platform::log {
namespace {

bool g_enabled = true;

void writeToStderr(Level level, std::string_view line) {
    // The precision is needed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s %.*s\n", level == Level::Error ? "[E]" : "[I]",
                 static_cast<int>(line.size()), line.data());
}

Sink& sink() {
    // Built on first use, so logging also works while other files' globals are being initialised.
    static Sink s = writeToStderr;
    return s;
}

void write(Level level, std::string_view line) {
    if (g_enabled) sink()(level, line);
}

}  // namespace

void info(std::string_view line) { write(Level::Info, line); }
void error(std::string_view line) { write(Level::Error, line); }
void setEnabled(bool on) { g_enabled = on; }
bool enabled() { return g_enabled; }

Sink setSink(Sink newSink) {
    Sink previous = std::move(sink());
    // The sink is never left empty, which would make the next line throw.
    sink() = newSink ? std::move(newSink) : Sink(writeToStderr);
    return previous;
}

}  // namespace platform::log
