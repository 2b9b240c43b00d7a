/*
 * Covers finding a sound effect by its id and building the collection from content.
 * BuildFromContent() creates the effects below the fixture's root, GetSfx() hands out pointers to
 * them, and playing one shows up in the recorded audio. Shipped content must load without a log
 * line; faulty content must be reported by file name and still leave an effect for every id.
 */
#include "sound/SoundCollection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AudioFixture.hpp"
#include "platform/Resources.hpp"
#include "sound/SoundCollectionContent.hpp"

namespace sevenfold {
namespace {

class SoundCollectionTest : public AudioFixture {};

TEST_F(SoundCollectionTest, GivesTheFirstEffectOfAnIdOrNothing) {
    Engine::ConstructionScope scope;
    Element& element = Root().CreateChild("Sounds");
    SoundCollection& sounds = element.AddComponent<SoundCollection>();
    // Both effects are listed under Merging, so the lookup can tell them apart by address alone:
    // list order decides. An id with no entry gives null, which callers of a hand-filled
    // collection must expect.
    PlaySfx& first = element.CreateChild("First").AddComponent<PlaySfx>();
    PlaySfx& second = element.CreateChild("Second").AddComponent<PlaySfx>();
    sounds.collection = {{SoundId::Merging, first}, {SoundId::Merging, second}};

    EXPECT_EQ(sounds.GetSfx(SoundId::Merging), &first);
    EXPECT_EQ(sounds.GetSfx(SoundId::Landing), nullptr);
}

TEST_F(SoundCollectionTest, TheGamesEffectsComeFromContentAndWaitToBePlayed) {
    SoundCollection& sounds = SoundCollectionContent::BuildFromContent(Root());
    // Gives the new components a frame to start in, so an effect that plays by itself would be in
    // the record checked below.
    runner.Frame();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(audio.Played().empty()) << "loading the screen plays nothing";

    for (SoundId id : kSoundIds) {
        SCOPED_TRACE(std::string(SoundIdName(id)));
        PlaySfx* sfx = sounds.GetSfx(id);
        ASSERT_NE(sfx, nullptr);
        EXPECT_EQ(sfx->source->Clip(), "Sfx/" + std::string(SoundIdName(id)));
        // The range has to lie above zero and contain 1, so the clip's unchanged pitch is one of
        // the possible results.
        EXPECT_GT(sfx->minPitch, 0.0f);
        EXPECT_LE(sfx->minPitch, 1.0f);
        EXPECT_GE(sfx->maxPitch, 1.0f);
        sfx->Play();
        // back() needs a non-empty record; the Play() just before is what puts the entry there.
        EXPECT_EQ(audio.Played().back().clip, sfx->source->Clip());
    }
}

TEST_F(SoundCollectionTest, FaultyContentIsReportedByFileAndEveryIdStillAnswers) {
    struct Case {
        const char* name;
        json::Json content;
        std::vector<std::string> reported;
    };
    // Builds a valid entry unless told otherwise: effect(2) has clip "Sfx/2" and both pitches 1. A
    // case thus differs from good content in the one thing it is about.
    auto effect = [](int id, float minPitch = 1, float maxPitch = 1) {
        return json::Json{{"soundId", id},
                          {"clip", "Sfx/" + std::to_string(id)},
                          {"minPitch", minPitch},
                          {"maxPitch", maxPitch},
                          {"playOnAwake", false}};
    };
    const json::Json allFour = {effect(0), effect(1), effect(2), effect(3)};
    // Copies the four valid entries and appends one, so the extra is the fifth; that is why the
    // entry without an id is reported as effect 5, counted from 1.
    auto with = [&](json::Json extra) {
        json::Json list = allFour;
        list.push_back(std::move(extra));
        return json::Json{{"collection", list}};
    };
    // Without the list there are five errors, one for the list and one for each of the four ids.
    // An unknown or repeated id gives one error, because the four valid entries before it still
    // cover every id.
    const Case cases[] = {
        {"no list",
         json::Json::object(),
         {"no \"collection\"", "no effect for Click", "no effect for Landing",
          "no effect for Merging", "no effect for Destroying"}},
        {"a missing id",
         {{"collection", {effect(0), effect(1), effect(3)}}},
         {"no effect for Merging; it stays silent"}},
        {"an unknown id", with(effect(9)), {"unknown \"soundId\" 9"}},
        {"an entry without id", with({{"clip", "Sfx/x"}}), {"effect 5 has no \"soundId\""}},
        {"an id twice", with(effect(2)), {"Merging is listed twice"}},
        {"no clip",
         {{"collection", {effect(0), effect(1), effect(2), {{"soundId", 3}}}}},
         {"Destroying has no \"clip\""}},
        {"a pitch of zero",
         {{"collection", {effect(0, 0, 1), effect(1), effect(2), effect(3)}}},
         {"Click: \"minPitch\" is not above 0"}},
        {"a reversed range",
         {{"collection", {effect(0), effect(1, 1.2f, 0.8f), effect(2), effect(3)}}},
         {"Landing: \"minPitch\" is above \"maxPitch\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ContentScope scope;
        Resources::RegisterData("Sounds/SoundCollection", c.content);
        LogCapture captured;

        SoundCollection& sounds = SoundCollectionContent::BuildFromContent(Root());

        // The total together with the count of one per fragment rules out both unexpected errors
        // and repeated ones.
        EXPECT_EQ(captured.Count(LogLevel::Error), static_cast<int>(c.reported.size()));
        for (const std::string& fragment : c.reported) {
            EXPECT_EQ(captured.Count(LogLevel::Error, {"Sounds/SoundCollection.json", fragment}), 1)
                << fragment;
        }
        // Holds for the ids that were reported too: the reversed range 1.2 to 0.8 must come out
        // ordered, the zero pitch above zero, and an absent effect as an object that can be
        // played.
        for (SoundId id : kSoundIds) {
            PlaySfx* sfx = sounds.GetSfx(id);
            ASSERT_NE(sfx, nullptr) << SoundIdName(id);
            EXPECT_LE(sfx->minPitch, sfx->maxPitch);
            EXPECT_GT(sfx->minPitch, 0.0f);
            sfx->Play();
        }
        // Removes this case's collection before the next one is built under the same root.
        sounds.GetElement().Destroy();
    }
}

}  // namespace
}  // namespace sevenfold
