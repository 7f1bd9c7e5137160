/*
 * Keeps one writer function for the whole process; copying calls it, or returns false at once when
 * none is set.
 */
#include "platform/share/Clipboard.h"

namespace platform {
namespace {

ClipboardWriter& writer() {
    static ClipboardWriter current;
    return current;
}

}  // namespace

bool copyToClipboard(const std::string& text) { return writer() && writer()(text); }

ClipboardWriter setClipboardWriter(ClipboardWriter next) {
    ClipboardWriter previous = std::move(writer());
    writer() = std::move(next);
    return previous;
}

}  // namespace platform
