/*
 * An output that makes no sound: a clip keeps only the length from its file's header, and starting
 * one gives no handle for the later calls to act on. Loading still throws for a missing or
 * malformed file, because readClipInfo does the checking.
 */
#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipInfo.h"

namespace engine {
namespace {

class HeaderClip final : public AudioClip {
public:
    explicit HeaderClip(float length) : length_(length) {}
    float length() const override { return length_; }

private:
    float length_;
};

class SilentOutput final : public AudioOutput {
public:
    std::string_view name() const override { return "silent"; }
    std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& file) override {
        return std::make_shared<HeaderClip>(readClipInfo(file).length());
    }
    Handle start(const AudioClip&, float, bool) override { return kNoSound; }
    void setGain(Handle, float) override {}
    void pause(Handle) override {}
    void resume(Handle) override {}
    void stop(Handle) override {}
};

}  // namespace

std::shared_ptr<AudioOutput> makeSilentOutput() {
    return std::make_shared<SilentOutput>();
}

}  // namespace engine
