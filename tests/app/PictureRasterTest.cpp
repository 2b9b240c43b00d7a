#include "app/backends/PictureRaster.hpp"
#include "common/ReadText.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "app/backends/SdfPainter.hpp"
#include "platform/Json.hpp"

namespace sevenfold {
namespace {

int CountAbove(const RgbaImage& image, int alpha) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            count += image.Alpha(x, y) > alpha;
        }
    }
    return count;
}
int OpaqueCount(const RgbaImage& image) {
    return CountAbove(image, 254);
}

TEST(PictureRasterTest, EveryPictureDrawsSomethingAtAnySize) {
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 3}, {64, 64}, {150, 90}, {90, 150}};
    for (std::string_view name : PictureRaster::Names()) {
        for (const auto& [w, h] : sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h));
            const auto image = PictureRaster::Draw(name, w, h);
            ASSERT_TRUE(image.has_value());
            const RgbaImage& body = image->body;
            ASSERT_EQ(body.width, w);
            ASSERT_EQ(body.height, h);
            ASSERT_EQ(body.bytes.size(), static_cast<std::size_t>(w * h * 4));
            if (!image->light.IsEmpty()) {
                EXPECT_EQ(image->light.width, w);
                EXPECT_EQ(image->light.height, h);
            }
            if (w >= 64 && h >= 64) {
                EXPECT_GT(CountAbove(body, 0), w * h / 100);
            }
        }
    }
}

TEST(PictureRasterTest, EdgesAreAntiAliasedAndBodiesFillTheirArea) {
    const auto square = PictureRaster::Draw("Square", 40, 20)->body;
    EXPECT_EQ(OpaqueCount(square), 40 * 20);
    for (std::string_view name : PictureRaster::Names()) {
        if (name.starts_with("Backgrounds/")) {
            const auto background = PictureRaster::Draw(name, 30, 60)->body;
            EXPECT_EQ(OpaqueCount(background), 30 * 60) << name;
        }
    }
    // A circle has partly covered pixels along its edge, and transparent corners.
    const auto circle = PictureRaster::Draw("Circle", 64, 64)->body;
    EXPECT_EQ(circle.Alpha(0, 0), 0);
    EXPECT_EQ(circle.Alpha(32, 32), 255);
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        const int a = circle.Alpha(x, 32 - 22);
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 2);
    // A brick's lip is darker than its face: the body colour shows in shadow below.
    const auto brick = PictureRaster::Draw("Brick", 100, 100)->body;
    EXPECT_EQ(brick.Shade(50, 50), 255);
    EXPECT_LT(brick.Shade(50, 97), 200);
}

void ExpectDistinct(const std::string& set, const std::vector<RgbaImage>& shapes) {
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            int differing = 0;
            int covered = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    // Ink: what shows in full colour (die tiles mark their pips by shade).
                    const bool inA = shapes[a].Alpha(x, y) > 127 && shapes[a].Shade(x, y) > 127;
                    const bool inB = shapes[b].Alpha(x, y) > 127 && shapes[b].Shade(x, y) > 127;
                    differing += inA != inB;
                    covered += inA || inB;
                }
            }
            // A good part of the area, or at least a mark of a pip's size (die faces differ by
            // whole pips).
            EXPECT_GT(differing, std::min(covered / 8, 40))
                << set << a + 1 << " and " << set << b + 1;
        }
    }
}

TEST(PictureRasterTest, EverySetOfNumberPicturesHasSevenDistinctOutlines) {
    // A picture theme tells the numbers apart by picture alone (a colour-blind player sees
    // nothing else): any two pictures of a set must differ in a good part of their area.
    for (const char* set : {"Pictures/Shapes/", "Pictures/Pips/", "Pictures/Fruit/",
                            "Pictures/Candy/", "Pictures/Gems/", "Dice/"}) {
        std::vector<RgbaImage> shapes;
        for (int n = 1; n <= 7; ++n) {
            const auto drawn = PictureRaster::Draw(set + std::to_string(n), 64, 64);
            ASSERT_TRUE(drawn.has_value()) << set << n;
            shapes.push_back(drawn->body);
        }
        ExpectDistinct(set, shapes);
    }
}

// Every picture a content file names (themes, boosters, the mute toggle) is one the game draws.
TEST(PictureRasterTest, EveryPictureTheContentNamesIsDrawn) {
    const std::set<std::string> pictureKeys = {"backgroundSprite", "diceSprite", "sprites", "Icon",
                                               "sprite"};
    std::set<std::string> named;
    std::function<void(const json::Json&, const std::string&)> walk = [&](const json::Json& value,
                                                                          const std::string& key) {
        if (value.is_object()) {
            for (const auto& [k, v] : value.items()) {
                walk(v, k);
            }
        } else if (value.is_array()) {
            for (const auto& v : value) {
                walk(v, key);
            }
        } else if (value.is_string() && pictureKeys.contains(key)) {
            named.insert(value.get<std::string>());
        }
    };
    const std::filesystem::path content = std::filesystem::path(SEVENFOLD_SOURCE_DIR) / "content";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() == ".json") {
            walk(json::Parse(test::ReadText(entry.path()), entry.path().string())
                     .value_or(json::Json()),
                 "");
        }
    }
    EXPECT_GT(named.size(), 20u);
    for (const std::string& name : named) {
        EXPECT_TRUE(PictureRaster::IsKnown(name)) << name;
    }
}

// Large pictures are painted band by band on several threads: every band must give exactly
// the pixels a painter holding the whole picture gives, soft edges across band seams too.
TEST(PictureRasterTest, PaintersHoldingBandsPaintExactlyTheWholePicturesRows) {
    constexpr int kWidth = 97;
    constexpr int kHeight = 61;
    auto paint = [](SdfPainter& painter) {
        const Float2 half = painter.Half();
        painter.Fill([=](Float2 p) { return std::pair{0.5f + 0.4f * p.y / half.y, 0.9f}; });
        painter.Paint({1.0f, 0.5f, 0.25f}, [](Float2 p) { return sdf::Circle(p, 0.63f); });
        painter.Paint(0.2f,
                      [](Float2 p) {
                          return sdf::Box(p - Float2{0.4f, 0}, {0.5f, 0.21f}, 0.1f);
                      },
                      {{-0.1f, -0.3f}, {0.95f, 0.3f}});
        painter.Erase([](Float2 p) { return sdf::Segment(p, {-1, -1}, {1, 0.7f}, 0.05f); });
    };
    SdfPainter whole(kWidth, kHeight);
    paint(whole);
    const RgbaImage expected = whole.Finish();
    for (const int rows : {1, 7, 16, 60}) {
        SCOPED_TRACE("bands of " + std::to_string(rows) + " rows");
        RgbaImage banded{kWidth, kHeight, std::vector<std::uint8_t>(expected.bytes.size(), 7)};
        for (int first = 0; first < kHeight; first += rows) {
            SdfPainter band(kWidth, kHeight, first, rows);
            paint(band);
            band.FinishInto(banded);
        }
        EXPECT_EQ(banded.bytes, expected.bytes);
    }
}

TEST(PictureRasterTest, UnknownNamesAndRoundedCorners) {
    EXPECT_FALSE(PictureRaster::Draw("NoSuchPicture", 10, 10).has_value());
    EXPECT_FALSE(PictureRaster::IsKnown(""));
    const auto sharp = PictureRaster::DrawRounded(40, 40, 0);
    const auto round = PictureRaster::DrawRounded(40, 40, 12);
    const auto huge = PictureRaster::DrawRounded(40, 20, 500);
    EXPECT_EQ(sharp.Alpha(0, 0), 255);
    EXPECT_EQ(round.Alpha(0, 0), 0);
    EXPECT_EQ(round.Alpha(20, 0), 255);
    // A radius beyond half the shorter side makes round ends, never a broken shape.
    EXPECT_EQ(huge.Alpha(20, 10), 255);
    EXPECT_EQ(huge.Alpha(0, 0), 0);
}

}  // namespace
}  // namespace sevenfold
