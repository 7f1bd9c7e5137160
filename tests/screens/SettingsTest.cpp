/*
 * Checks how the stored sound, music, hint and notification switches are read, and how the
 * settings page flips them. Most of the path runs through the level fixture: starting a level
 * loads the switches from the store and passes them on to the sound managers. The last test adds a
 * settings page built by hand and compares store, managers and buttons after each click.
 */
#include <gtest/gtest.h>

#include "audio/BGSoundManager.h"
#include "audio/SoundManager.h"
#include "boot/StaticVariables.h"
#include "engine/core/GameObject.h"
#include "game/LevelFixture.h"
#include "screens/SETTINGUTILS.h"
#include "screens/SettingsPageHandler.h"

namespace {

const char* kLevel = R"({"name": "Level", "components": [{"type": "LevelInfo"}]})";

TEST(SettingsTest, AFreshInstallWritesBothSwitchesOnAndLeavesEveryManagerUnmuted) {
    testing_support::LevelFixture level(kLevel);
    level.start();  // the game manager loads the switches
    // The fallback of -1 tells a missing key from a written one, so a result of 1 proves the start
    // stored the value.
    EXPECT_EQ(level.world().store().getInt("skey", -1), 1);
    EXPECT_EQ(level.world().store().getInt("mkey", -1), 1);
    EXPECT_FALSE(SoundManager::Instance().IsMute());
    EXPECT_FALSE(BGSoundManager::Instance().IsMute());
    EXPECT_FALSE(LoopSoundManager::Instance().IsMute());
}

TEST(SettingsTest, OnlyAStoredOneReadsAsOn) {
    testing_support::LevelFixture level(kLevel);
    struct Case {
        int stored;
        bool on;
    };
    // Any stored number other than 1 reads as off, so 2 and -1 behave like 0.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        for (const char* key : {"skey", "mkey", "Hintkey", "NotifKey"}) level.world().store().setInt(key, c.stored);
        // Starting again makes the new stored values take effect for sound and music. The hint
        // switch is loaded by its own call on the next line, and the notification switch is read
        // when asked for.
        level.start();
        SETTINGUTILS::GetSaved_HintStatus();
        EXPECT_EQ(SETTINGUTILS::sound, c.on) << c.stored;
        EXPECT_EQ(SETTINGUTILS::music, c.on) << c.stored;
        EXPECT_EQ(SETTINGUTILS::Hint, c.on) << c.stored;
        EXPECT_EQ(SETTINGUTILS::GetSaved_Notificationtatus(), c.on) << c.stored;
        EXPECT_EQ(SoundManager::Instance().IsMute(), !c.on) << c.stored;
        EXPECT_EQ(BGSoundManager::Instance().IsMute(), !c.on) << c.stored;
    }
}

TEST(SettingsTest, TheSoundSwitchFlipsSoundAndMusicAndMutesEveryManagerAtOnce) {
    testing_support::LevelFixture level(kLevel);
    level.start();
    engine::GameObject& page = level.engine().createObject("Settings");
    engine::GameObject& on = level.engine().createObject("On", &page);
    engine::GameObject& off = level.engine().createObject("Off", &page);
    auto& settings = page.addComponent<SettingsPageHandler>();
    settings.SoundOnBtn = &on;
    settings.SoundOffBtn = &off;
    settings.Open(true);
    EXPECT_TRUE(on.activeSelf());
    // A single click writes 0 to both keys, mutes all three managers and swaps the two buttons,
    // with no restart of the level.
    settings.SoundOnOffClick();
    EXPECT_EQ(level.world().store().getInt("skey", -1), 0);
    EXPECT_EQ(level.world().store().getInt("mkey", -1), 0);
    EXPECT_TRUE(SoundManager::Instance().IsMute());
    EXPECT_TRUE(LoopSoundManager::Instance().IsMute());
    EXPECT_TRUE(BGSoundManager::Instance().IsMute());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());

    // The vibration switch only flips its stored value.
    settings.VibrationOnOffClick();
    EXPECT_EQ(StaticVariables::VibrationOnOff(), 0);
    settings.VibrationOnOffClick();
    EXPECT_EQ(StaticVariables::VibrationOnOff(), 1);
    EXPECT_TRUE(off.activeSelf());
}

}  // namespace
