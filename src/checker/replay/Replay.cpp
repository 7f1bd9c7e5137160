/*
 * Saves a recorded level play as lines of text and loads it back, checking it on the way.
 * writeReplay builds the whole text in memory, closes it with a frame count and a checksum, and
 * puts it in place by a rename. readReplay splits the text into words through LineReader, picks
 * the field by the first word of each line, and expands runs of frames again. Input events are
 * collected until the next frames line, which they belong to, so the order of those lines carries
 * meaning. Problems in either direction surface as ReplayError.
 */
#include "checker/replay/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef PINFLOW_BUILD_ID
// The identity has to be a single word: readReplay splits lines at white space and accepts exactly
// one value after "build".
#define PINFLOW_BUILD_ID "unknown"
#endif

namespace app {
namespace {

constexpr const char* kMagic = "pinflow-replay";
constexpr std::uintmax_t kLargestFile = 64u << 20;

// These words are part of the file format, and kindFromName searches through them too. A new kind
// must be added both here and to the list there, or it is written as "?" and refused on reading.
const char* kindName(engine::InputEvent::Kind kind) {
    using K = engine::InputEvent::Kind;
    switch (kind) {
        case K::PointerDown: return "down";
        case K::PointerMove: return "move";
        case K::PointerUp: return "up";
        case K::KeyDown: return "keydown";
        case K::KeyUp: return "keyup";
        case K::FrameBreak: return "break";
    }
    return "?";
}

bool kindFromName(const std::string& name, engine::InputEvent::Kind& kind) {
    using K = engine::InputEvent::Kind;
    for (K k : {K::PointerDown, K::PointerMove, K::PointerUp, K::KeyDown, K::KeyUp, K::FrameBreak})
        if (name == kindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// Floats as hexadecimal, so they come back bit for bit.
std::string hex(float value) {
    // Widening to double is exact, and real() reads the hexadecimal form back with strtof.
    char text[64];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// FNV-1a over the text before the last line: enough to tell a damaged file, not a forged one.
std::uint64_t checksum(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    // The unsigned type keeps bytes above 127 from being sign-extended before the xor, so the sum
    // does not depend on whether char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Gives five words, the number LineReader::event() expects. The key is stored as its number, so
// reordering engine::Key changes what existing files mean.
std::string eventLine(const char* head, const engine::InputEvent& e) {
    return std::string(head) + " " + kindName(e.kind) + " " + hex(e.position.x) + " " + hex(e.position.y) + " " +
           std::to_string(static_cast<int>(e.key)) + "\n";
}

// Walks the text line by line and turns words into checked values, failing with the file and line
// number. next() must have succeeded before values are read, and it replaces the words, so
// references from words() and head() hold only until the following call.
class LineReader {
public:
    LineReader(const std::filesystem::path& file, std::string text) : file_(file), in_(std::move(text)) {}

    bool next() {
        if (!std::getline(in_, line_)) return false;
        ++number_;
        words_.clear();
        std::istringstream split(line_);
        for (std::string w; split >> w;) words_.push_back(w);
        return true;
    }
    const std::vector<std::string>& words() const { return words_; }
    const std::string& head() const {
        static const std::string none;
        return words_.empty() ? none : words_[0];
    }
    [[noreturn]] void fail(const std::string& problem) const {
        throw ReplayError(file_.string() + ":" + std::to_string(number_) + ": " + problem);
    }
    void expectWords(size_t count) const {
        // The count includes the leading word, which the message leaves out.
        if (words_.size() != count) fail("expected " + std::to_string(count - 1) + " values after '" + head() + "'");
    }
    long long integer(size_t i, long long low, long long high) const {
        long long value = 0;
        const std::string& w = words_.at(i);
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // Overflow shows up in ec, and trailing characters in end: "12x" stops at the x and is
        // refused.
        if (ec != std::errc() || end != w.data() + w.size() || value < low || value > high)
            fail("'" + w + "' is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return value;
    }
    std::uint64_t unsignedInteger(size_t i) const {
        std::uint64_t value = 0;
        const std::string& w = words_.at(i);
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // from_chars takes no minus sign for an unsigned type, so "-1" fails instead of wrapping
        // round.
        if (ec != std::errc() || end != w.data() + w.size()) fail("'" + w + "' is not a whole number");
        return value;
    }
    float real(size_t i) const {
        const std::string& w = words_.at(i);
        char* end = nullptr;
        const float value = std::strtof(w.c_str(), &end);
        // strtof also accepts "inf" and "nan" and returns infinity on overflow; isfinite refuses
        // all of these.
        if (end != w.c_str() + w.size() || !std::isfinite(value)) fail("'" + w + "' is not a finite number");
        return value;
    }
    engine::InputEvent event() const {
        expectWords(5);
        engine::InputEvent e;
        if (!kindFromName(words_[1], e.kind)) fail("unknown input '" + words_[1] + "'");
        e.position = {real(2), real(3)};
        // The range is checked before the cast, so a key can later serve as an index below
        // Key::Count.
        e.key = static_cast<engine::Key>(integer(4, 0, static_cast<long long>(engine::Key::Count) - 1));
        return e;
    }

private:
    std::filesystem::path file_;
    std::istringstream in_;
    std::string line_;
    std::vector<std::string> words_;
    int number_ = 0;
};

}  // namespace

std::string buildIdentity() { return PINFLOW_BUILD_ID; }

void writeReplay(const Replay& replay, const std::filesystem::path& file) {
    std::string text = std::string(kMagic) + " " + std::to_string(Replay::kFormat) + "\n";
    text += "build " + replay.build + "\n";
    text += "level " + std::to_string(replay.level) + "\n";
    text += "seed " + std::to_string(replay.seed) + " " + std::to_string(replay.random) + "\n";
    text += "screen " + std::to_string(replay.screenWidth) + " " + std::to_string(replay.screenHeight) + "\n";
    text += "backlog " + hex(replay.backlog) + "\n";
    // A key containing white space would split into extra words and be refused on reading.
    for (const auto& [key, value] : replay.store) text += "store " + key + " " + std::to_string(value) + "\n";
    text += "held " + std::to_string(replay.input.pointerHeld ? 1 : 0) + " " + hex(replay.input.pointerPosition.x) +
            " " + hex(replay.input.pointerPosition.y);
    // One word for each key after the four leading ones; readReplay demands the same number, so a
    // build with another number of keys refuses the line.
    for (bool k : replay.input.keysHeld) text += k ? " 1" : " 0";
    text += "\n";
    for (const auto& e : replay.input.pending) text += eventLine("pending", e);
    // Frames without input in runs of the same length: a headless minute is one line.
    for (size_t i = 0; i < replay.frames.size();) {
        const ReplayFrame& f = replay.frames[i];
        for (const auto& e : f.events) text += eventLine("event", e);
        // The run starts with this frame, events or not, and takes in followers that have no
        // events and an equal delta. Three equal frames with input only in the first give its
        // event lines and then a single "frames 3" line.
        size_t run = 1;
        while (i + run < replay.frames.size() && replay.frames[i + run].events.empty() &&
               replay.frames[i + run].delta == f.delta)
            ++run;
        text += "frames " + std::to_string(run) + " " + hex(f.delta) + "\n";
        i += run;
    }
    // The checksum is taken before this line is appended, so it covers the text up to and
    // including the previous newline.
    text += "end " + std::to_string(replay.frames.size()) + " " + std::to_string(checksum(text)) + "\n";

    const auto temporary = std::filesystem::path(file.string() + ".part");
    {
        // Binary mode keeps newlines as they are, so the bytes on disk match the checksummed text.
        // The flush brings out write errors before the stream is tested.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) throw ReplayError("cannot write the replay '" + file.string() + "'");
    }
    // The inner block has closed the stream by now, as some platforms refuse to rename an open
    // file. The temporary file lies beside the target, so the rename stays within one directory.
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) throw ReplayError("cannot write the replay '" + file.string() + "': " + ec.message());
}

Replay readReplay(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw ReplayError(file.string() + ": no such replay file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kLargestFile) throw ReplayError(file.string() + ": too large for a replay");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The checksum line covers everything before it.
    const auto endLine = text.rfind("\nend ");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (text.rfind(kMagic, 0) != 0) throw ReplayError(file.string() + ": not a replay file");
    if (endLine == std::string::npos) throw ReplayError(file.string() + ": the replay is cut short (no end line)");
    // The + 1 keeps the newline before "end", which the writer's checksum included.
    const std::string body = text.substr(0, endLine + 1);

    Replay replay;
    LineReader r(file, text);
    r.next();
    r.expectWords(2);
    // Tested before any other line is read, so a file of another format gets this message and not
    // one about an unknown line.
    if (r.integer(1, 0, 1000) != Replay::kFormat)
        r.fail("replay format " + r.words()[1] + ", this build reads format " + std::to_string(Replay::kFormat));
    std::vector<engine::InputEvent> events;
    bool ended = false;
    while (r.next()) {
        const std::string& head = r.head();
        // Comes before the skipping of blank lines, so even an empty line after the end is
        // refused.
        if (ended) r.fail("text after the end line");
        if (head.empty()) continue;
        // A repeated single-value line overwrites the earlier one, while store and pending lines
        // add up. A missing seed, screen, backlog or held line leaves the defaults of Replay.
        if (head == "build") {
            r.expectWords(2);
            replay.build = r.words()[1];
        } else if (head == "level") {
            r.expectWords(2);
            // Levels start at 1, which lets the final check take 0 to mean that no level line was
            // found.
            replay.level = static_cast<int>(r.integer(1, 1, 10000));
        } else if (head == "seed") {
            r.expectWords(3);
            replay.seed = r.unsignedInteger(1);
            replay.random = r.unsignedInteger(2);
        } else if (head == "screen") {
            r.expectWords(3);
            replay.screenWidth = static_cast<int>(r.integer(1, 1, 16384));
            replay.screenHeight = static_cast<int>(r.integer(2, 1, 16384));
        } else if (head == "backlog") {
            r.expectWords(2);
            replay.backlog = r.real(1);
        } else if (head == "store") {
            r.expectWords(3);
            replay.store.emplace_back(r.words()[1], static_cast<int>(r.integer(2, INT32_MIN, INT32_MAX)));
        } else if (head == "held") {
            r.expectWords(4 + replay.input.keysHeld.size());
            replay.input.pointerHeld = r.integer(1, 0, 1) == 1;
            replay.input.pointerPosition = {r.real(2), r.real(3)};
            for (size_t k = 0; k < replay.input.keysHeld.size(); ++k) replay.input.keysHeld[k] = r.integer(4 + k, 0, 1);
        } else if (head == "pending") {
            replay.input.pending.push_back(r.event());
        } else if (head == "event") {
            events.push_back(r.event());
        } else if (head == "frames") {
            r.expectWords(3);
            const auto run = r.integer(1, 1, 100000000);
            const float delta = r.real(2);
            if (delta < 0.0f || delta > 10.0f) r.fail("a frame of " + r.words()[2] + " s");
            // Tested before the resize below allocates the frames. Both numbers are at most
            // 100000000, so the sum cannot overflow.
            if (replay.frames.size() + static_cast<size_t>(run) > 100000000) r.fail("too many frames");
            replay.frames.push_back({delta, std::move(events)});
            events.clear();
            // The first frame of the run is already in and holds the events; the rest are added
            // empty. With 2 frames held, "frames 3" pushes one and resizes to 3 + 3 - 1 = 5.
            replay.frames.resize(replay.frames.size() + static_cast<size_t>(run) - 1, ReplayFrame{delta, {}});
        } else if (head == "end") {
            r.expectWords(3);
            if (static_cast<size_t>(r.integer(1, 0, 100000000)) != replay.frames.size())
                r.fail("the end line counts other frames than the file holds");
            // Reached only after the earlier lines have parsed, so damage that breaks a line is
            // reported there with its own message.
            if (r.words()[2] != std::to_string(checksum(body))) r.fail("the replay is damaged (its checksum differs)");
            ended = true;
        } else {
            r.fail("unknown line '" + head + "'");
        }
    }
    if (!ended) throw ReplayError(file.string() + ": the replay is cut short (no end line)");
    if (replay.level == 0 || replay.frames.empty() || replay.build.empty())
        throw ReplayError(file.string() + ": the replay names no build, level or frames");
    return replay;
}

}  // namespace app
