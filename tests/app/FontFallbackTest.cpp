#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "app/backends/FontLibrary.hpp"
#include "app/backends/TextCache.hpp"
#include "app/backends/TtfTextMeasurer.hpp"

namespace sevenfold {
namespace {

// A name DejaVu has no glyphs for.
constexpr const char* kName = "山田";
constexpr char32_t kYama = U'山';

// The text drawn white into a fresh surface: how many pixels it lit.
int LitPixels(FontLibrary& fonts, const std::string& text) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 200, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels);
    int lit = 0;
    {
        TextCache texts(renderer, fonts);
        const TextTexture* drawn =
            texts.Get(text, FontFace::Regular, 40, 0, TextCache::LineAlign::Left, {1, 1, 1, 1});
        if (drawn != nullptr) {
            SDL_Rect at{0, 0, drawn->width, drawn->height};
            SDL_RenderCopy(renderer, drawn->texture, nullptr, &at);
            SDL_RenderFlush(renderer);
            for (int y = 0; y < pixels->h; ++y) {
                for (int x = 0; x < pixels->w; ++x) {
                    lit += (static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] &
                            0xFF) > 0x80;
                }
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(pixels);
    return lit;
}

TEST(FontFallback, CharactersDejaVuLacksComeFromAFontconfigFontElseAreBoxes) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.IsAvailable());
    if (fonts.FallbackFileFor(kYama).empty()) {
        GTEST_SKIP() << "no installed font covers CJK (Debian: fonts-wqy-microhei)";
    }
    FontLibrary boxes(FontLibrary::DefaultFolders(), FontFallback::None);

    // DejaVu draws the Latin part, the fallback the name: one run each.
    const std::string mixed = std::string("Ada ") + kName;
    const auto runs = fonts.Runs(mixed, FontFace::Regular, 40);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].font, fonts.Get(FontFace::Regular, 40));
    EXPECT_EQ(mixed.substr(runs[1].begin), kName);
    EXPECT_TRUE(TTF_GlyphIsProvided32(runs[1].font, kYama));
    EXPECT_EQ(boxes.Runs(mixed, FontFace::Regular, 40).size(), 1u);
    EXPECT_EQ(fonts.FontFor(U'A', FontFace::Bold, 40), fonts.Get(FontFace::Bold, 40));

    // Two boxes light the same pixels; real glyphs of different characters do not.
    EXPECT_EQ(LitPixels(boxes, "山"), LitPixels(boxes, "田"));
    EXPECT_NE(LitPixels(fonts, "山"), LitPixels(fonts, "田"));
    EXPECT_GT(LitPixels(fonts, mixed), LitPixels(fonts, "Ada "));

    // Measuring sees the same fonts: the name is as wide as the fallback draws it.
    TtfTextMeasurer measurer(fonts);
    int w = 0;
    int h = 0;
    ASSERT_EQ(TTF_SizeUTF8(runs[1].font, kName, &w, &h), 0);
    EXPECT_FLOAT_EQ(measurer.LineWidth(kName, 40, false), static_cast<float>(w));
    EXPECT_FLOAT_EQ(measurer.LineWidth(kName, 20, false),
                    TtfTextMeasurer(fonts).LineWidth(kName, 20, false));
}

}  // namespace
}  // namespace sevenfold
