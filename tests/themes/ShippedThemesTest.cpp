/*
 * Loads the real theme collections and measures them. ShippedCollections() supplies the data to
 * each test. Legibility is judged by a contrast ratio on linear colours; distinguishability by
 * running the seven bodies through a colour-vision matrix, converting them to Lab and taking the
 * smallest distance between two of them. Themes that share a name are compared across games by
 * value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/ContentScope.hpp"
#include "common/ProgressFixture.hpp"
#include "platform/Resources.hpp"
#include "themes/ThemesCollection.hpp"

namespace sevenfold {
namespace {

// What the shipped theme collections promise players: every game has free, coin and
// advertisement themes, digits stay legible on every body, one theme per game keeps its
// seven bodies apart for colour-blind players, and a theme name means one theme everywhere.

struct Shipped {
    // Kept beside the collection so that a failure can say which game it belongs to.
    std::string gameId;
    ThemesCollection collection;
};

// Every game's collection, as the game loads it; shipped content must read without a word.
std::vector<Shipped> ShippedCollections() {
    // Both scopes open before the first read, so a message from listing the games, checking them
    // or loading a collection lands in `log`.
    test::ContentScope content;
    LogCapture log;
    std::vector<std::string> ids;
    // Absent data becomes a null Json rather than an empty optional being dereferenced. An empty
    // id list fails just below, since the loops over games would otherwise pass without checking a
    // thing.
    json::Read(Resources::LoadData("Games").value_or(json::Json()), "gamePresets", ids, "Games");
    EXPECT_FALSE(ids.empty());
    EXPECT_TRUE(ThemesCollection::CheckAll(ids));
    std::vector<Shipped> shipped;
    for (const std::string& id : ids) {
        shipped.push_back({id, ThemesCollection::Load(id)});
    }
    EXPECT_TRUE(log.lines.empty());
    return shipped;
}

// Undoes the sRGB transfer curve for a channel in 0 to 1, because luminance and the deficiency
// matrices are defined on linear light. Example: 0.5 gives (0.555 / 1.055)^2.4, about 0.214. Near
// black the curve is a straight line.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

using Rgb = std::array<float, 3>;

// Alpha is dropped, so a translucent colour is measured as if it were opaque.
Rgb LinearRgb(ColorRgba c) {
    return {Linear(c.r), Linear(c.g), Linear(c.b)};
}

// The weights add up to 1, so black gives 0 and white 1, the range Contrast() relies on.
float RelativeLuminance(const Rgb& linear) {
    return 0.2126f * linear[0] + 0.7152f * linear[1] + 0.0722f * linear[2];
}

// The contrast ratio of two colours, 1 (equal) to 21 (black on white).
float Contrast(ColorRgba a, ColorRgba b) {
    const float la = RelativeLuminance(LinearRgb(a));
    const float lb = RelativeLuminance(LinearRgb(b));
    // Lighter over darker makes the order of the arguments irrelevant. The 0.05 keeps the divisor
    // above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

using Matrix = std::array<Rgb, 3>;

// Full-severity simulations of the common colour-vision deficiencies, on linear RGB.
const std::map<std::string, Matrix> kDeficiencies = {
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f},
       {0.114503f, 0.786281f, 0.099216f},
       {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f},
       {0.280085f, 0.672501f, 0.047413f},
       {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f},
       {-0.078411f, 0.930809f, 0.147602f},
       {0.004733f, 0.691367f, 0.303900f}}}},
};

// CIE L*a*b* of a linear RGB colour (D65).
Rgb Lab(const Rgb& rgb) {
    // The divisors for x and z are the white point, while y of white is already 1. White therefore
    // gives about 1 for all three, hence L near 100 with a and b near 0.
    const float x = (0.4124f * rgb[0] + 0.3576f * rgb[1] + 0.1805f * rgb[2]) / 0.95047f;
    const float y = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
    const float z = (0.0193f * rgb[0] + 0.1192f * rgb[1] + 0.9505f * rgb[2]) / 1.08883f;
    // The straight piece avoids the cube root's endless steepness at zero. Both branches give
    // about 0.207 at the threshold, and f(0) is 16/116, which makes L of black 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The smallest colour difference (CIE76) between any two bodies as seen with the deficiency.
float SmallestDifference(const std::vector<ColorRgba>& bodies, const Matrix& deficiency) {
    std::vector<Rgb> seen;
    for (ColorRgba body : bodies) {
        const Rgb in = LinearRgb(body);
        Rgb out{};
        // Each matrix row yields one output channel. The rows add up to about 1, so greys pass
        // through unchanged.
        for (int row = 0; row < 3; ++row) {
            const float v = deficiency[row][0] * in[0] + deficiency[row][1] * in[1] +
                            deficiency[row][2] * in[2];
            // Negative factors can push a channel out of range: pure blue under protanopia gives
            // red -0.205 and blue 1.052, which become 0 and 1.
            out[row] = std::clamp(v, 0.0f, 1.0f);
        }
        seen.push_back(Lab(out));
    }
    // Stays at this huge value when there are fewer than two bodies, so an empty list would count
    // as well separated.
    float smallest = 1e9f;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Starting at i + 1 visits each pair once, 21 pairs for seven bodies, and never compares a
        // body with itself.
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            smallest =
                std::min(smallest, std::hypot(seen[i][0] - seen[j][0], seen[i][1] - seen[j][1],
                                              seen[i][2] - seen[j][2]));
        }
    }
    return smallest;
}

constexpr int kColorIndices = 7;

// A theme has to pass for all three deficiencies. Two indices that give the same colour have a
// difference of 0 and fail it.
bool ColourBlindFriendly(const ThemePreset& theme) {
    std::vector<ColorRgba> bodies;
    for (int i = 0; i < kColorIndices; ++i) {
        bodies.push_back(theme.SpriteColor(i));
    }
    return std::all_of(kDeficiencies.begin(), kDeficiencies.end(), [&](const auto& entry) {
        return SmallestDifference(bodies, entry.second) >= 15.0f;
    });
}

TEST(ShippedThemesTest, EveryGameSellsThemesEveryWay) {
    const std::vector<Shipped> shipped = ShippedCollections();
    ASSERT_FALSE(shipped.empty());
    for (const Shipped& game : shipped) {
        SCOPED_TRACE(game.gameId);
        const auto& themes = game.collection.themes;
        // Three is the least that can hold a free, a coin and an advertisement theme. It is an
        // ASSERT because front() below needs a non-empty list.
        ASSERT_GE(themes.size(), 3u);
        EXPECT_LE(themes.size(), ThemesCollection::kMaxThemes);
        EXPECT_TRUE(themes.front()->price.IsFree()) << "the default theme is free";
        // A free price has a type too, so IsFree() is asked first; otherwise a free theme could
        // count as one sold for coins or ads.
        auto sells = [&](PriceType type) {
            return std::any_of(themes.begin(), themes.end(), [type](const auto& theme) {
                return !theme->price.IsFree() && theme->price.type == type;
            });
        };
        EXPECT_TRUE(sells(PriceType::Coins));
        EXPECT_TRUE(sells(PriceType::Ads));
        EXPECT_TRUE(std::any_of(themes.begin(), themes.end(),
                                [](const auto& theme) { return ColourBlindFriendly(*theme); }));
    }
}

TEST(ShippedThemesTest, NumbersAreLegibleOnEveryBody) {
    for (const Shipped& game : ShippedCollections()) {
        for (const auto& theme : game.collection.themes) {
            for (int i = 0; i < kColorIndices; ++i) {
                // The large-text level of the usual accessibility guidelines.
                EXPECT_GE(Contrast(theme->LabelColor(i), theme->SpriteColor(i)), 3.0f)
                    << game.gameId << " " << theme->name << " colour index " << i;
            }
        }
    }
    // The built-in theme is in none of the collections, yet it is what players see when no
    // collection applies, so it is held to the same contrast. It must also be colour-blind
    // friendly itself, where a game needs just one such theme.
    const ThemePreset& fallback = ThemePreset::BuiltInDefault();
    for (int i = 0; i < kColorIndices; ++i) {
        EXPECT_GE(Contrast(fallback.LabelColor(i), fallback.SpriteColor(i)), 3.0f) << i;
    }
    EXPECT_TRUE(ColourBlindFriendly(fallback));
}

TEST(ShippedThemesTest, ANameMeansTheSameThemeInEveryGame) {
    std::map<std::string, ThemePreset> byName;
    bool digits = false;
    bool pictures = false;
    for (const Shipped& game : ShippedCollections()) {
        for (const auto& theme : game.collection.themes) {
            // emplace keeps the first theme stored under a name, so each later one is compared
            // with that first copy; `added` is true when there is nothing yet to compare with.
            const auto [known, added] = byName.emplace(theme->name, *theme);
            EXPECT_TRUE(added || known->second == *theme)
                << theme->name << " differs in " << game.gameId
                << "; its purchase counts in every game that holds it";
            // Collected over all games together: both kinds of label have to be in use somewhere,
            // not in every game.
            digits = digits || theme->label.labelType == LabelType::Text;
            pictures = pictures || theme->label.labelType == LabelType::Sprite;
        }
    }
    EXPECT_TRUE(digits);
    EXPECT_TRUE(pictures);
}

}  // namespace
}  // namespace sevenfold
