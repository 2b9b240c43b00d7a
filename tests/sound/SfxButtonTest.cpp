/*
 * Exercises a mute toggle and the mixer content behind it: which audio snapshot and icon go with
 * each stored value, how a tap stores the opposite value, and how absent, faulty or edited mixer
 * data is read. Toggle() builds the button under the fixture's root; the tests then drive it with
 * runner.Frame() and runner.Tap() and watch the audio history, the device store and the icon. A
 * test that brings its own store installs it through Services::SetStore and puts the fixture's
 * `store` back before the local one is destroyed.
 */
#include "sound/SfxButton.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/backends/SqliteStore.hpp"
#include "common/AudioFixture.hpp"
#include "common/TempDir.hpp"
#include "platform/Button.hpp"
#include "platform/Resources.hpp"
#include "progress/StoreKeys.hpp"
#include "sound/SfxMixer.hpp"

namespace sevenfold {
namespace {

using Snapshots = std::vector<std::string>;

class SfxButtonTest : public AudioFixture {
protected:
    // A mute toggle as the screen makes it: a button with an icon, states from content.
    SfxButton& Toggle() {
        SfxMixer mixer = SfxMixer::Load();
        // The scope lasts until the return, so the components and the mixer's settings are all in
        // place when it ends.
        Engine::ConstructionScope scope;
        Element& element = Root().CreateChild("Sfx");
        element.AddComponent<Image>();
        element.AddComponent<Button>();
        SfxButton& button = element.AddComponent<SfxButton>();
        mixer.Configure(button);
        return button;
    }

    // Follows button.icon without a null check, so it is meant for a button whose icon is already
    // set.
    std::string Icon(const SfxButton& button) const { return button.icon->Picture(); }
};

TEST_F(SfxButtonTest, StartsInTheStoredStateAndEachTapFlipsIt) {
    // An empty `stored` leaves the key unwritten. `storedAfterTap` is the value after the first
    // tap; the value expected after the second tap is derived from it.
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool startsOn;
        int storedAfterTap;
    };
    // Just 1 or an absent key means on. A stored 2 starts as SfxOff, the first tap writes 1 and
    // the second writes 0, so the odd value is not brought back.
    const Case cases[] = {
        {"fresh install", std::nullopt, true, 0},
        {"stored on", 1, true, 0},
        {"stored off", 0, false, 1},
        {"any other value is off", 2, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new, empty store for each case keeps one case's taps from deciding the next one's
        // start. It has to outlive the button that writes to it.
        MemoryStore device;
        Services::SetStore(&device);
        if (c.stored) {
            device.SetInt(StoreKeys::Sfx, *c.stored);
        }
        // Drops what earlier cases recorded, because the check below compares the whole history:
        // starting must apply exactly one snapshot, not the wrong one first.
        audio.Clear();
        SfxButton& button = Toggle();
        runner.Frame();
        const std::string on = c.startsOn ? "SfxOn" : "SfxOff";
        EXPECT_EQ(audio.SnapshotHistory(), Snapshots{on});
        EXPECT_EQ(Icon(button), c.startsOn ? "Icons/SoundOn" : "Icons/SoundOff");

        runner.Tap("Root/Sfx");
        EXPECT_EQ(device.GetInt(StoreKeys::Sfx), c.storedAfterTap);
        EXPECT_EQ(audio.CurrentSnapshot(), c.startsOn ? "SfxOff" : "SfxOn");
        EXPECT_EQ(Icon(button), c.startsOn ? "Icons/SoundOff" : "Icons/SoundOn");

        runner.Tap("Root/Sfx");
        // After two taps a fresh install holds an explicit 1: absent, then 0, then 1.
        EXPECT_EQ(device.GetInt(StoreKeys::Sfx), c.storedAfterTap == 0 ? 1 : 0);
        EXPECT_EQ(audio.CurrentSnapshot(), on);
        // The next case creates another child named Sfx under the same root and taps it by path,
        // so this one has to go first.
        button.GetElement().Destroy();
        Services::SetStore(&store);
    }
}

TEST_F(SfxButtonTest, MutingSurvivesARestartOfTheDeviceStore) {
    test::TempDir folder;
    const auto path = folder.Path() / "store.sqlite3";
    {
        // The block closes the first store before the same file is opened again, so the value read
        // below has come from the file. Services is pointed back at `store` while `device` still
        // exists.
        SqliteStore device(path);
        Services::SetStore(&device);
        Toggle();
        runner.Frame();
        runner.Tap("Root/Sfx");
        Services::SetStore(&store);
    }
    SqliteStore reopened(path);
    Services::SetStore(&reopened);
    // Forgets the snapshots of the first session, so the history below holds just what
    // ApplyStoredState() applies.
    audio.Clear();

    EXPECT_FALSE(SfxButton::IsOn());
    SfxMixer::Load().ApplyStoredState();
    EXPECT_EQ(audio.SnapshotHistory(), Snapshots{"SfxOff"}) << "applied at launch, no toggle";
    Services::SetStore(&store);
}

TEST_F(SfxButtonTest, FaultyMixerContentIsReportedAndMutingStillWorks) {
    // Empty `content` registers nothing. `reported` lists one fragment per expected error, and its
    // size is also the expected total, so an extra error fails the case too.
    struct Case {
        const char* name;
        std::optional<json::Json> content;
        std::vector<std::string> reported;
    };
    // In the second case Loud is defined and Quiet is not, which gives one error. In the third
    // there are no snapshots at all, so the named "SfxOn" counts as undefined as well: three
    // errors.
    const Case cases[] = {
        {"no file", std::nullopt, {"missing"}},
        {"unknown preset",
         json::Json{{"snapshots", {{{"name", "Loud"}, {"volume", 1}}}},
                    {"sfxOn", {{"snapshot", "Loud"}, {"sprite", "On"}}},
                    {"sfxOff", {{"snapshot", "Quiet"}, {"sprite", "Off"}}}},
         {"\"sfxOff\" names no defined snapshot"}},
        {"no presets",
         json::Json{{"sfxOn", {{"snapshot", "SfxOn"}}}},
         {"no \"snapshots\" list", "\"sfxOn\" names no", "\"sfxOff\" names no"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Content is looked up under an empty folder, so the shipped mixer file cannot stand in
        // for the faulty data.
        test::TempDir emptyRoot;
        test::ContentScope scope(emptyRoot.Path());
        if (c.content) {
            Resources::RegisterData("Sounds/Mixer", *c.content);
        }
        // The second load reads what the first kept: it reports the same.
        for (int load = 1; load <= 2; ++load) {
            SCOPED_TRACE(load);
            // Declared inside the loop so that each load's errors are counted on their own.
            LogCapture captured;

            const SfxMixer mixer = SfxMixer::Load();

            EXPECT_EQ(captured.Count(LogLevel::Error), static_cast<int>(c.reported.size()));
            for (const std::string& fragment : c.reported) {
                EXPECT_EQ(captured.Count(LogLevel::Error, {"Sounds/Mixer.json", fragment}), 1)
                    << fragment;
            }
            // Whatever was wrong with the content, both states must end on a defined snapshot, and
            // on different ones, or a tap would change nothing that can be heard.
            EXPECT_TRUE(mixer.Defines(mixer.sfxOn.snapshot));
            EXPECT_TRUE(mixer.Defines(mixer.sfxOff.snapshot));
            EXPECT_NE(mixer.sfxOn.snapshot, mixer.sfxOff.snapshot);
        }
    }
}

TEST_F(SfxButtonTest, AnEditedMixerFileIsReadAgain) {
    test::TempDir root;
    test::ContentScope scope(root.Path());
    std::filesystem::create_directories(root / "Sounds");
    const auto file = root / "Sounds" / "Mixer.json";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the next Load() reads it.
    const auto write = [&file](const char* onSprite) {
        std::ofstream(file) << R"({"snapshots":[{"name":"SfxOn","volume":1},)"
                            << R"({"name":"SfxOff","volume":0}],"sfxOn":{"snapshot":"SfxOn",)"
                            << R"("sprite":")" << onSprite
                            << R"("},"sfxOff":{"snapshot":"SfxOff","sprite":"Off"}})";
    };
    write("On");
    EXPECT_EQ(SfxMixer::Load().sfxOn.sprite, "On");
    EXPECT_EQ(SfxMixer::Load().sfxOn.sprite, "On");

    write("Loud");
    // Two quick writes can carry the same timestamp where the file system's clock is coarse.
    // Moving it one second on makes the edit visible in the write time.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
    EXPECT_EQ(SfxMixer::Load().sfxOn.sprite, "Loud");
}

TEST_F(SfxButtonTest, ShippedMixerReadsCleanlyAndSilencesWhenOff) {
    const SfxMixer mixer = SfxMixer::Load();
    EXPECT_TRUE(log.lines.empty());
    auto volume = [&](const std::string& name) {
        for (const auto& snapshot : mixer.snapshots) {
            if (snapshot.name == name) {
                return snapshot.volume;
            }
        }
        // No expected volume is negative, so a name without a snapshot fails the checks instead of
        // passing as silence.
        return -1.0f;
    };
    EXPECT_EQ(volume(mixer.sfxOn.snapshot), 1.0f);
    EXPECT_EQ(volume(mixer.sfxOff.snapshot), 0.0f);
}

}  // namespace
}  // namespace sevenfold
