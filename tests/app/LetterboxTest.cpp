#include "app/backends/Letterbox.hpp"

#include <gtest/gtest.h>

namespace sevenfold {
namespace {

constexpr Float2 kCanvas{1080, 1920};

struct Case {
    const char* name;
    int pixelWidth, pixelHeight, pointWidth, pointHeight;
    // Expected canvas area in pixels.
    int x, y, width, height;
};

const Case kCases[] = {
    {"exact fit", 540, 960, 540, 960, 0, 0, 540, 960},
    {"wide window: bars left and right", 1000, 960, 1000, 960, 230, 0, 540, 960},
    {"tall window: bars above and below", 540, 1200, 540, 1200, 0, 120, 540, 960},
    {"high-DPI: pixels twice the points", 1080, 1920, 540, 960, 0, 0, 1080, 1920},
    {"tiny window", 3, 2, 3, 2, 1, 0, 1, 2},
};

TEST(LetterboxTest, FitsTheCanvasUndistortedAndCentredAndMapsBothWays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Letterbox box(kCanvas, c.pixelWidth, c.pixelHeight, c.pointWidth, c.pointHeight);
        ASSERT_FALSE(box.IsEmpty());
        EXPECT_EQ(box.X(), c.x);
        EXPECT_EQ(box.Y(), c.y);
        EXPECT_EQ(box.Width(), c.width);
        EXPECT_EQ(box.Height(), c.height);
        // Canvas corners land on the area's corners, y flipped.
        const Float2 bottomLeft = box.ToPixels({0, 0});
        EXPECT_NEAR(bottomLeft.x, c.x, 0.5f);
        EXPECT_NEAR(bottomLeft.y, c.y + c.height, 1.0f);
        const Float2 topRight = box.ToPixels(kCanvas);
        EXPECT_NEAR(topRight.x, c.x + c.width, 1.0f);
        EXPECT_NEAR(topRight.y, c.y, 0.5f);
        // A window point goes back to the canvas point drawn under it.
        const Float2 canvasPoint{270, 1500};
        const Float2 pixel = box.ToPixels(canvasPoint);
        const Float2 point{pixel.x * c.pointWidth / c.pixelWidth,
                           pixel.y * c.pointHeight / c.pixelHeight};
        const Float2 back = box.ToCanvas(point);
        EXPECT_NEAR(back.x, canvasPoint.x, 1e-2f * kCanvas.x);
        EXPECT_NEAR(back.y, canvasPoint.y, 1e-2f * kCanvas.y);
        const Float2 touched =
            box.NormalizedToCanvas({pixel.x / c.pixelWidth, pixel.y / c.pixelHeight});
        EXPECT_NEAR(touched.x, canvasPoint.x, 1e-2f * kCanvas.x);
        EXPECT_NEAR(touched.y, canvasPoint.y, 1e-2f * kCanvas.y);
    }
}

TEST(LetterboxTest, BarsMapOutsideTheCanvas) {
    const Letterbox box(kCanvas, 1000, 960, 1000, 960);
    EXPECT_LT(box.ToCanvas({10, 480}).x, 0);
    EXPECT_GT(box.ToCanvas({990, 480}).x, kCanvas.x);
}

TEST(LetterboxTest, AZeroSizedWindowIsEmptyAndPointsGoToTheCentre) {
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 500}, std::pair{500, 0}}) {
        const Letterbox box(kCanvas, w, h, w, h);
        EXPECT_TRUE(box.IsEmpty());
        EXPECT_EQ(box.ToCanvas({3, 4}), kCanvas * 0.5f);
        EXPECT_EQ(box.NormalizedToCanvas({0.1f, 0.9f}), kCanvas * 0.5f);
    }
}

}  // namespace
}  // namespace sevenfold
