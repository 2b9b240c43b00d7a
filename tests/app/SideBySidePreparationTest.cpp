#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/backends/FontLibrary.hpp"
#include "app/backends/PictureCache.hpp"
#include "app/backends/TextCache.hpp"

namespace sevenfold {
namespace {

// Pictures and texts made side by side on the painting threads (the first frame's way) must
// be the very pixels the one-by-one way makes. Each texture is copied onto a cleared surface
// of SDL's software renderer and the surfaces are compared byte for byte.

constexpr int kSide = 320;

struct Target {
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(pixels);
    }
    // The texture copied at its size over grey, blended as the game draws it; its bytes.
    std::vector<std::uint8_t> Shown(SDL_Texture* texture, int width, int height) {
        SDL_SetRenderDrawColor(renderer, 90, 90, 90, 255);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect at{0, 0, width, height};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_RenderFlush(renderer);
        const auto* bytes = static_cast<const std::uint8_t*>(pixels->pixels);
        return {bytes, bytes + static_cast<std::size_t>(pixels->pitch) * kSide};
    }
};

// Every request gives the same texture, pixel for pixel, from both caches.
void ExpectSamePictures(PictureCache& a, Target& aTarget, PictureCache& b, Target& bTarget,
                        const std::vector<PictureRequest>& requests) {
    for (const PictureRequest& request : requests) {
        const PictureTexture first = a.Get(request);
        const PictureTexture second = b.Get(request);
        ASSERT_NE(first.texture, nullptr) << request.name;
        ASSERT_NE(second.texture, nullptr) << request.name;
        EXPECT_EQ(first.opaque, second.opaque) << request.name;
        EXPECT_EQ(aTarget.Shown(first.texture, request.width, request.height),
                  bTarget.Shown(second.texture, request.width, request.height))
            << request.name << " " << request.width << "x" << request.height;
    }
}

TEST(SideBySidePreparation, PicturesComeOutAsPaintedOneByOne) {
    // Several shapes and tints, one shape in two tints, one large enough to be painted in
    // bands over all threads, and one name no picture has.
    const std::vector<PictureRequest> requests = {
        {"", 76, 75, 12.1f, {0.52f, 0.65f, 0.62f, 1}},
        {"", 76, 75, 12.1f, {0.96f, 0.74f, 0.38f, 1}},
        {"Brick", 60, 61, 0, {1, 1, 1, 1}},
        {"Coin", 29, 29, 0, {1, 1, 1, 1}},
        {"Backgrounds/Daylight", 300, 310, 0, {1, 1, 1, 1}},
        {"Icons/Pause", 40, 40, 0, {1, 1, 1, 1}},
        {"NoSuchPicture", 33, 21, 0, {0.2f, 0.4f, 0.9f, 1}}};
    Target sideBySide;
    Target oneByOne;
    PictureCache prepared(sideBySide.renderer);
    PictureCache plain(oneByOne.renderer);
    prepared.Prepare(requests);
    const std::size_t made = prepared.TextureCount();
    EXPECT_EQ(made, requests.size()) << "every picture is made by Prepare itself";
    ExpectSamePictures(prepared, sideBySide, plain, oneByOne, requests);
    EXPECT_EQ(prepared.TextureCount(), made) << "nothing was made again";
}

TEST(SideBySidePreparation, PicturesPaintedAheadComeOutAsPaintedHere) {
    // A guess as a start makes it from the last start's list: most shapes right (one of them
    // asked for in two tints), one shape the frame does not ask for, and one the guess lacks.
    const std::vector<PictureRequest> guess = {{"", 76, 75, 12.1f, {1, 1, 1, 1}},
                                               {"Backgrounds/Daylight", 300, 310, 0, {1, 1, 1, 1}},
                                               {"Brick", 60, 61, 0, {1, 1, 1, 1}},
                                               {"Coin", 44, 44, 0, {1, 1, 1, 1}}};
    const std::vector<PictureRequest> asked = {{"", 76, 75, 12.1f, {0.52f, 0.65f, 0.62f, 1}},
                                               {"", 76, 75, 12.1f, {0.96f, 0.74f, 0.38f, 1}},
                                               {"Backgrounds/Daylight", 300, 310, 0, {1, 1, 1, 1}},
                                               {"Brick", 60, 61, 0, {0.3f, 0.6f, 0.9f, 1}},
                                               {"Icons/Pause", 40, 40, 0, {1, 1, 1, 1}}};
    std::vector<PictureCache::Painted> painted = PictureCache::Canvases(guess);
    PictureCache::PaintAhead(painted);
    ASSERT_EQ(painted.size(), guess.size());
    for (const PictureCache::Painted& one : painted) {
        EXPECT_FALSE(one.picture.body.IsEmpty()) << one.request.name;
    }
    Target ahead;
    Target plainTarget;
    PictureCache cache(ahead.renderer);
    PictureCache plain(plainTarget.renderer);
    cache.TakePainted(std::move(painted));
    cache.Prepare(asked);
    ExpectSamePictures(cache, ahead, plain, plainTarget, asked);
    EXPECT_EQ(cache.LastPrepared().size(), asked.size());
}

TEST(SideBySidePreparation, TextsComeOutAsDrawnOneByOne) {
    FontLibrary fonts;
    if (!fonts.IsAvailable()) {
        GTEST_SKIP() << "no fonts installed";
    }
    using Align = TextCache::LineAlign;
    // Sizes that share a font and sizes that do not, both faces, a wrapped block, colours.
    const std::vector<TextCache::Request> requests = {
        {"SCORE", FontFace::Regular, 18, 0, Align::Center, {1, 1, 1, 1}},
        {"0", FontFace::Bold, 44, 0, Align::Center, {1, 1, 1, 1}},
        {"BEST", FontFace::Regular, 18, 0, Align::Left, {0.9f, 0.8f, 0.2f, 1}},
        {"12", FontFace::Bold, 29, 0, Align::Center, {0.1f, 0.1f, 0.1f, 1}},
        {"Classic  5 × 5", FontFace::Regular, 22, 0, Align::Right, {1, 1, 1, 1}},
        {"Two lines\nof text", FontFace::Bold, 16, 0, Align::Center, {1, 0.5f, 0.5f, 1}},
        {"7", FontFace::Bold, 29, 0, Align::Center, {1, 1, 1, 1}}};
    Target sideBySide;
    Target oneByOne;
    TextCache prepared(sideBySide.renderer, fonts);
    TextCache plain(oneByOne.renderer, fonts);
    prepared.Prepare(requests);
    const std::uint64_t drawn = prepared.DrawCount();
    EXPECT_EQ(drawn, requests.size()) << "every text is drawn by Prepare itself";
    for (const TextCache::Request& r : requests) {
        const TextTexture* a = prepared.Get(r.text, r.face, r.pixelSize, 0, r.align, r.color);
        const TextTexture* b = plain.Get(r.text, r.face, r.pixelSize, 0, r.align, r.color);
        ASSERT_NE(a, nullptr) << r.text;
        ASSERT_NE(b, nullptr) << r.text;
        ASSERT_EQ(a->width, b->width) << r.text;
        ASSERT_EQ(a->height, b->height) << r.text;
        EXPECT_EQ(sideBySide.Shown(a->texture, a->width, a->height),
                  oneByOne.Shown(b->texture, b->width, b->height))
            << r.text;
    }
    EXPECT_EQ(prepared.DrawCount(), drawn) << "nothing was drawn again";
}

}  // namespace
}  // namespace sevenfold
