// Feeds arbitrary bytes to the replay reader as a replay file. Every input must end in a replay
// or in one ReplayError naming the file; anything else escaping, a crash, a hang, a leak or
// memory beyond the fuzzer's limit (a count that makes the reader allocate) is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "checker/replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pinflow-fuzz-" + std::to_string(::getpid()) + ".replay");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        const app::Replay replay = app::readReplay(file);
        (void)replay;
    } catch (const app::ReplayError&) {
        // A clear refusal naming the file: the reader did its job.
    }
    return 0;
}
