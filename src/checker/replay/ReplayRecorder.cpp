/*
 * Watches an engine through its frame and input observers and turns each level it sees being
 * played into a replay file. beforeFrame() drives it: it notices a newly set-up level, adds each
 * frame with the events heard before it, and closes the replay when the game manager changes or
 * enough frames have passed since the outcome. start() builds the replay from values kept from the
 * frame before, and finish() writes it.
 */
#include "checker/replay/ReplayRecorder.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "game/level/GameManager.h"
#include "platform/store/KeyValueStore.h"

namespace app {
namespace {

// The outcome's pages open 5 s after it; a replay goes on a little past that.
constexpr double kSecondsPastOutcome = 6.0;

// What level play reads from the progress store.
constexpr const char* kProgressKeys[] = {"SelectedLevel", "UnlockedLevel", "STORECOINS", "Vibration",
                                         "Hintkey",       "skey",          "mkey"};

bool decided(const GameManager& game) {
    return game.m_GameState == GameManager::e_GameState::LC || game.m_GameState == GameManager::e_GameState::LF;
}

}  // namespace

ReplayRecorder::ReplayRecorder(engine::Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(std::move(folder)) {
    // Both observers hold this object's address, so the engine must outlive the recorder, whose
    // destructor removes them.
    engine_.setFrameObserver([this](float delta) { beforeFrame(delta); });
    engine_.input().setObserver([this](const engine::InputEvent& e) { heard_.push_back(e); });
}

ReplayRecorder::~ReplayRecorder() {
    engine_.setFrameObserver({});
    engine_.input().setObserver({});
    finish();
}

// Needs a live game manager. If frame 10 sets the level up, this runs as frame 11 begins, and the
// last values still describe the start of frame 10, so the replay can run the set-up itself.
void ReplayRecorder::start() {
    Replay replay;
    replay.build = buildIdentity();
    replay.level = GameManager::Instance->SelectedLevelNo;
    replay.seed = engine_.random().seed();
    replay.random = lastRandom_;
    replay.screenWidth = engine_.screen().width();
    replay.screenHeight = engine_.screen().height();
    for (const char* key : kProgressKeys)
        if (engine_.store().hasKey(key)) replay.store.emplace_back(key, engine_.store().getInt(key, 0));
    replay.backlog = lastBacklog_;
    replay.input = lastInput_;
    // The set-up frame lists no events: those pushed before it are already in the input state
    // copied as it began.
    replay.frames.push_back({lastDelta_, {}});
    current_ = std::move(replay);
    // finish() leaves this pointer set, so a level closed after its outcome is not recorded again
    // while the same manager lives.
    recordedFor_ = GameManager::Instance;
    framesPastOutcome_ = -1;
}

void ReplayRecorder::beforeFrame(float delta) {
    const GameManager* game = GameManager::Instance;
    if (current_ && game != recordedFor_) finish();  // the scene that played the level is gone
    if (current_) {
        current_->frames.push_back({delta, std::move(heard_)});
        // The game pointer equals recordedFor_ here, which was not null when recording started. -1
        // means no outcome yet.
        if (framesPastOutcome_ < 0 && decided(*game)) framesPastOutcome_ = 0;
        // Counts frames, not seconds. With a fixed step of 0.02 s the limit is 300; the frame that
        // sees the outcome counts as 1, and the replay closes at 301.
        if (framesPastOutcome_ >= 0 &&
            ++framesPastOutcome_ > static_cast<int>(kSecondsPastOutcome / engine_.clock().fixedDeltaTime()))
            finish();
    } else if (game && game != recordedFor_ && game->m_GameState == GameManager::e_GameState::GamePlay) {
        // The level was set up during the frame before this one.
        start();
        current_->frames.push_back({delta, std::move(heard_)});
    }
    // Empties the list after a move and also drops events heard while no level is recorded.
    heard_.clear();
    // Updated last, because start() above needs the values of the previous frame.
    lastDelta_ = delta;
    lastBacklog_ = engine_.fixedBacklog();
    lastRandom_ = engine_.random().state();
    lastInput_ = engine_.input().state();
}

void ReplayRecorder::finish(const std::string& given) {
    if (!current_) return;
    Replay replay = std::move(*current_);
    // Cleared before writing, so a failed write is not tried again by the destructor.
    current_.reset();
    char stamp[32];
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    char name[96];
    // The count keeps names apart within one second: level 7 after two written files gives
    // level07, the time stamp and 3.
    std::snprintf(name, sizeof name, "level%02d-%s-%zu.replay", replay.level, stamp, written_.size() + 1);
    const std::filesystem::path file = folder_ / (given.empty() ? std::string(name) : given);
    try {
        std::filesystem::create_directories(folder_);
        writeReplay(replay, file);
        written_.push_back(file);
    } catch (const std::exception& e) {
        // Reported rather than thrown on, since the destructor calls this too and an exception
        // leaving it would end the program.
        std::fprintf(stderr, "pinflow: %s\n", e.what());
    }
}

}  // namespace app
