#include "session/PlayerNotice.h"

#include <cstdio>
#include <utility>

namespace app {
namespace {

NoticeBox& noticeBox() {
    static NoticeBox box;
    return box;
}

}  // namespace

void setNoticeBox(NoticeBox box) { noticeBox() = std::move(box); }

void tellPlayer(const std::string& text, bool windowed, bool error) {
    std::fprintf(stderr, "pinflow: %s\n", text.c_str());
    // Without a window standard error has said it.
    if (windowed && noticeBox()) noticeBox()(text, error);
}

}  // namespace app
