/*
 * Checks when a sound effect plays, at which pitch and with which clip. Effects are built beside
 * an emitter on an element of their own, and what they play is read back from the fixture's audio
 * record. Pitches come from the shared RND, which is seeded where draws matter. Theme sounds take
 * their clip from ThemeController when they start, which needs a frame after they are built, and
 * again at each change of theme.
 */
#include "sound/PlaySfx.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AudioFixture.hpp"
#include "platform/RND.hpp"
#include "sound/Set_Sounds1.hpp"
#include "themes/ThemeController.hpp"

namespace sevenfold {
namespace {

class PlaySfxTest : public AudioFixture {
protected:
    template <typename T = PlaySfx>
    T& Effect(const std::string& clip, float minPitch, float maxPitch, bool playOnAwake) {
        // Holds back enabling until the function returns. Without it the effect would come up
        // before its pitch range and playOnAwake are set.
        Engine::ConstructionScope scope;
        Element& element = Root().CreateChild("Effect");
        element.AddComponent<SoundEmitter>().SetClip(clip);
        T& sfx = element.AddComponent<T>();
        sfx.minPitch = minPitch;
        sfx.maxPitch = maxPitch;
        sfx.playOnAwake = playOnAwake;
        return sfx;
    }

    // Starts from the built-in default so that the other fields are filled in; the clip doubles as
    // the name, which gives each sound a theme of its own.
    static std::shared_ptr<const ThemePreset> ThemeWithSound(const std::string& clip) {
        ThemePreset theme = ThemePreset::BuiltInDefault();
        theme.name = clip;
        theme.diceSound = clip;
        return std::make_shared<const ThemePreset>(std::move(theme));
    }

    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const auto& record : audio.Played()) {
            clips.push_back(record.clip);
        }
        return clips;
    }
};

TEST_F(PlaySfxTest, EveryPlayDrawsAPitchInsideTheRange) {
    struct Case {
        float minPitch;
        float maxPitch;
    };
    RND::Seed(7);
    for (const Case c : {Case{0.9f, 1.1f}, Case{1, 1}, Case{0.5f, 0.5f}, Case{1, 2}}) {
        SCOPED_TRACE(c.minPitch);
        audio.Clear();
        PlaySfx& sfx = Effect("Sfx/Landing", c.minPitch, c.maxPitch, false);
        for (int i = 0; i < 200; ++i) {
            sfx.Play();
        }
        ASSERT_EQ(audio.Played().size(), 200u);
        // The bounds start swapped, so the first record already moves them, and a pitch outside
        // the range on either side fails one of the checks below.
        float lowest = c.maxPitch;
        float highest = c.minPitch;
        for (const auto& record : audio.Played()) {
            EXPECT_EQ(record.clip, "Sfx/Landing");
            lowest = std::min(lowest, record.pitch);
            highest = std::max(highest, record.pitch);
        }
        EXPECT_GE(lowest, c.minPitch);
        EXPECT_LE(highest, c.maxPitch);
        if (c.minPitch == c.maxPitch) {
            EXPECT_EQ(lowest, c.minPitch) << "a fixed pitch is exact";
        } else {
            EXPECT_LT(lowest, highest) << "the pitch varies";
        }
        // Removes the effect so that the next range starts without it.
        sfx.GetElement().Destroy();
    }
}

TEST_F(PlaySfxTest, PlaysWhenEnabledOnlyWhenAskedTo) {
    PlaySfx& quiet = Effect("Sfx/Quiet", 1, 1, false);
    PlaySfx& eager = Effect("Sfx/Eager", 1, 1, true);
    // No frame has run yet: the eager effect played as soon as it was built.
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Sfx/Eager"});

    quiet.GetElement().SetActive(false);
    quiet.GetElement().SetActive(true);
    eager.GetElement().SetActive(false);
    eager.GetElement().SetActive(true);
    // Each enabling plays once, so being built and switched on again makes two; the quiet one adds
    // none.
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Sfx/Eager", "Sfx/Eager"}));
}

TEST_F(PlaySfxTest, AnEffectWithoutAClipStaysSilentButStillDrawsItsPitch) {
    // A missing clip must not shift the shared generator: deals and coins of a seeded game
    // stay the same whatever the sound content.
    auto drawAfterPlaying = [](PlaySfx& sfx) {
        // Both runs start from the same seed, so the number drawn after Play matches only if the
        // silent effect took as many draws as the audible one.
        RND::Seed(11);
        sfx.Play();
        return RND::GetFloat(0, 1);
    };
    const float afterSilent = drawAfterPlaying(Effect("", 0.9f, 1.1f, false));
    EXPECT_TRUE(audio.Played().empty());
    EXPECT_EQ(afterSilent, drawAfterPlaying(Effect("Sfx/Landing", 0.9f, 1.1f, false)));
}

TEST_F(PlaySfxTest, ThemeSoundsFollowEveryThemeChangeWithoutPlaying) {
    ThemeController& themes = ThemeController::Instance();
    themes.SetCurrentTheme(ThemeWithSound("Dice/Wood"));
    auto& first = Effect<Set_Sounds1>("Dice/Editor", 1, 1, false);
    auto& second = Effect<Set_Sounds1>("Dice/Editor", 1, 1, false);
    auto& gone = Effect<Set_Sounds1>("Dice/Editor", 1, 1, false);
    // Lets the effects start, which replaces the clip they were built with by the theme's.
    runner.Frame();
    auto clipOf = [](const PlaySfx& sfx) { return sfx.source->Clip(); };
    EXPECT_EQ(clipOf(first), "Dice/Wood") << "takes the theme's sound when it starts";
    // Destroyed before the second change, which must then reach the two that are left without
    // touching this one.
    gone.GetElement().Destroy();

    themes.SetCurrentTheme(ThemeWithSound("Dice/Glass"));

    EXPECT_EQ(clipOf(first), "Dice/Glass");
    EXPECT_EQ(clipOf(second), "Dice/Glass");
    EXPECT_TRUE(audio.Played().empty());
    first.Play();
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Dice/Glass"});
}

TEST_F(PlaySfxTest, AThemeSoundPlayedOnItsFirstEnablingUsesTheClipItWasGiven) {
    ThemeController::Instance().SetCurrentTheme(ThemeWithSound("Dice/Wood"));
    Effect<Set_Sounds1>("Dice/Editor", 1, 1, true);
    // The theme's clip arrives with the start in this frame; the single record shows that the swap
    // does not play the sound again.
    runner.Frame();
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Dice/Editor"})
        << "enabling comes before starting";
}

}  // namespace
}  // namespace sevenfold
