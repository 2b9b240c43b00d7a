#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/window/FirstFramePictures.hpp"
#include "common/ReadText.hpp"
#include "common/TempDir.hpp"

namespace sevenfold {
namespace {

const std::string kHeader = "sevenfold first-frame pictures 1\n";

struct ListCase {
    std::string text;
    // width x height, radius, name of each request read
    std::vector<std::string> read;
};

std::string Describe(const PictureRequest& request) {
    return std::to_string(request.width) + "x" + std::to_string(request.height) + " " +
           std::to_string(request.radius) + " " + request.name;
}

TEST(FirstFramePictures, ReadsOnlyWellFormedLinesOfAListItKnows) {
    const std::vector<ListCase> cases = {
        {kHeader + "486 864 0 Backgrounds/Daylight\n76 75 12.5 \n",
         {"486x864 0.000000 Backgrounds/Daylight", "76x75 12.500000 "}},
        // Another header (an older or foreign file): nothing.
        {"sevenfold first-frame pictures 0\n486 864 0 Coin\n", {}},
        {"", {}},
        {"486 864 0 Coin\n", {}},
        // Bad lines are passed over, the good ones around them kept.
        {kHeader + "0 10 0 Coin\n10 4097 0 Coin\n-3 10 0 Coin\n10 10 -1 \n10 10 nan \n" +
             "10 10 1e9 \n10 10 0 NoSuchPicture\n10x10 0 Coin\n10 10\n29 29 0 Coin\n" +
             "12 12 3,5 \n12 12 3.5 \n",
         {"29x29 0.000000 Coin", "12x12 3.500000 "}},
        {kHeader + std::string(70000, 'x'), {}},
    };
    for (const ListCase& c : cases) {
        std::vector<std::string> read;
        for (const PictureRequest& request : FirstFramePictures::Parse(c.text)) {
            read.push_back(Describe(request));
        }
        EXPECT_EQ(read, c.read) << c.text.substr(0, 200);
    }
    std::string many = kHeader;
    for (int i = 0; i < 300; ++i) {
        many += std::to_string(10 + i) + " 10 0 Coin\n";
    }
    EXPECT_EQ(FirstFramePictures::Parse(many).size(), FirstFramePictures::kMostPictures);
    // However many the lines, no more than a couple of screens' worth of pixels is painted.
    std::string huge = kHeader;
    for (int i = 0; i < 10; ++i) {
        huge += "4096 4096 0 Backgrounds/Daylight\n";
    }
    huge += "29 29 0 Coin\n";
    const std::vector<PictureRequest> read = FirstFramePictures::Parse(huge);
    std::size_t pixels = 0;
    for (const PictureRequest& request : read) {
        pixels += static_cast<std::size_t>(request.width) * request.height;
    }
    EXPECT_LE(pixels, FirstFramePictures::kMostPixels);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.back().name, "Coin") << "a small picture after the budget is spent still fits";
}

TEST(FirstFramePictures, ARememberedListIsPaintedByTheNextStart) {
    test::TempDir dir;
    const auto list = dir.Path() / "cache" / "sevenfold" / "first-frame-pictures";
    // What a first frame asked for: one shape in two tints is one line; a name no picture has
    // is left out (it is drawn when asked for, as without a list).
    const std::vector<PictureRequest> asked = {{"Backgrounds/Daylight", 120, 200, 0, {1, 1, 1, 1}},
                                               {"", 40, 30, 6.25f, {0.2f, 0.3f, 0.4f, 1}},
                                               {"", 40, 30, 6.25f, {0.9f, 0.3f, 0.4f, 1}},
                                               {"NoSuchPicture", 20, 20, 0, {1, 1, 1, 1}}};
    {
        FirstFramePictures first(list);
        EXPECT_TRUE(first.Take().empty()) << "no list yet: nothing painted";
        ASSERT_TRUE(first.Remember(asked));
    }
    EXPECT_EQ(test::ReadText(list), kHeader + "120 200 0 Backgrounds/Daylight\n40 30 6.25 \n");

    FirstFramePictures second(list);
    const std::vector<PictureCache::Painted> painted = second.Take();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0].request.name, "Backgrounds/Daylight");
    EXPECT_EQ(painted[0].picture.body.width, 120);
    EXPECT_EQ(painted[0].picture.body.height, 200);
    EXPECT_EQ(painted[1].picture.body.width, 40);
    EXPECT_EQ(painted[1].picture.body.height, 30);
    EXPECT_TRUE(second.Take().empty()) << "taken once";

    // The same frame again leaves the file alone; another one replaces it whole.
    const auto written = std::filesystem::last_write_time(list);
    ASSERT_TRUE(second.Remember(asked));
    EXPECT_EQ(std::filesystem::last_write_time(list), written);
    ASSERT_TRUE(second.Remember({})) << "an empty window's first frame";
    EXPECT_EQ(std::filesystem::last_write_time(list), written);
    ASSERT_TRUE(second.Remember({{"Coin", 29, 29, 0, {1, 1, 1, 1}}}));
    EXPECT_EQ(test::ReadText(list), kHeader + "29 29 0 Coin\n");
    EXPECT_FALSE(std::filesystem::exists(list.string() + ".partial"));
}

TEST(FirstFramePictures, AListThatCannotBeWrittenIsReportedAndNothingElseHappens) {
    test::TempDir dir;
    // A file where the cache folder should be.
    std::ofstream(dir.Path() / "blocked") << "not a folder";
    FirstFramePictures pictures(dir.Path() / "blocked" / "first-frame-pictures");
    EXPECT_TRUE(pictures.Take().empty());
    EXPECT_FALSE(pictures.Remember({{"Coin", 29, 29, 0, {1, 1, 1, 1}}}));
}

}  // namespace
}  // namespace sevenfold
