/*
 * Draws a small scene through the draw-list renderer into memory and checks the resulting pixels.
 * The fixture builds the element tree; a test changes it, runs a frame where rectangles or texts
 * moved, and has the engine build a draw list that the renderer paints through a letterbox. The
 * renderer remembers what it drew last and repaints only what changed, so a renderer and its
 * surface must stay together from one draw to the next. Tests of partial drawing therefore compare
 * the kept surface with one painted from scratch from the same tree.
 */
#include "app/backends/DrawListRenderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/Log.hpp"
#include "platform/RectMask.hpp"
#include "platform/Text.hpp"

namespace sevenfold {
namespace {

// The renderer draws into a plain pixel surface with SDL's software renderer, the renderer
// the game uses where there is no graphics device, and the pixels are read back.

constexpr int kWidth = 216;
// Both sides shrink by the same factor, so pixel x is canvas x / 5 and pixel y is 384 − canvas y /
// 5. The disc at (500, 1200) is thus centred on pixel (100, 144).
constexpr int kHeight = 384;  // the 1080 × 1920 canvas at a fifth

// Owns both the pixels and the SDL renderer that draws into them. The pixels are declared first
// because members are initialised in that order and the renderer is created from them.
struct Surface {
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels);
    Surface() = default;
    // These initialisers replace the defaults above, so the standard-size surface is not created
    // as well.
    Surface(int width, int height)
        : pixels(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(pixels)) {}
    // The renderer goes first, since it still refers to the surface.
    ~Surface() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(pixels);
    }
    // A copy would destroy the same renderer and surface a second time.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Bright: every channel above half (text is white on blue and red here).
    bool Bright(int x, int y) const {
        const Uint32 c = At(x, y);
        return (c >> 16 & 0xFF) > 0x80 && (c >> 8 & 0xFF) > 0x80 && (c & 0xFF) > 0x80;
    }
    // The pitch is the length of a row in bytes, padding included, so it is divided by the 4 bytes
    // of a pixel. The mask drops alpha, leaving 0xRRGGBB for comparison.
    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] & 0xFFFFFF;
    }
    // Walks this surface's size, so the other one must be at least as large.
    bool SameAs(const Surface& other) const {
        for (int y = 0; y < pixels->h; ++y) {
            for (int x = 0; x < pixels->w; ++x) {
                if (At(x, y) != other.At(x, y)) {
                    return false;
                }
            }
        }
        return true;
    }
};

class DrawListRendererTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so a line logged while the fixture's own
    // fonts load is not caught in the list.
    DrawListRendererTest() {
        previous_ =
            Log::SetSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
        Element& canvas = engine.ActiveScreen().CreateCanvas("Canvas");
        canvas.AddComponent<Camera>().SetClearColor({0, 0, 1, 1});
        block = &Box(canvas, "Block", {100, 100}, {200, 200});
        block->AddComponent<Image>().SetColor({1, 0, 0, 1});
        disc = &Box(canvas, "Disc", {500, 1200}, {300, 300});
        Image& circle = disc->AddComponent<Image>();
        circle.SetPicture("Circle");
        circle.SetColor({0, 1, 0, 1});
        label = &Box(canvas, "Label", {540, 1700}, {600, 160});
        Text& text = label->AddComponent<Text>();
        text.SetText("Sevenfold 42");
        text.SetFontSize(90);
        text.SetColor({1, 1, 1, 1});
        runner.Frame();
    }
    // The sink captures this fixture, so it must be replaced before the fixture is gone.
    ~DrawListRendererTest() override { Log::SetSink(previous_); }

    // With both anchors on the parent's lower left corner, the size delta is the size itself and
    // the anchored position is the centre measured from that corner, with y running up.
    static Element& Box(Element& parent, const std::string& name, Float2 centre, Float2 size) {
        Element& box = parent.CreateChild(name);
        box.Rect().SetAnchors({0, 0}, {0, 0});
        box.Rect().SetSizeDelta(size);
        box.Rect().SetAnchoredPosition(centre);
        return box;
    }

    Letterbox Fit(const Surface& s) const {
        return Letterbox(engine.CanvasSize(), s.pixels->w, s.pixels->h, s.pixels->w, s.pixels->h);
    }
    // SDL queues drawing commands, so they are flushed before anyone reads the pixels. The result
    // tells whether the renderer had anything to draw.
    bool DrawInto(Surface& surface, DrawListRenderer& renderer, bool everything = false) {
        const bool drew =
            renderer.Draw(engine.BuildDrawList(), Fit(surface), engine.ClearColor(), everything);
        SDL_RenderFlush(surface.renderer);
        return drew;
    }
    // The same scene drawn from scratch.
    bool MatchesAFreshDrawing(const Surface& kept) {
        // A new surface and a new renderer carry nothing over from earlier draws. The comparison
        // uses the tree as it is now, so it has to come before the next change, and the kept
        // surface must have the default size.
        Surface fresh;
        DrawListRenderer renderer(fresh.renderer, fonts);
        DrawInto(fresh, renderer, true);
        return kept.SameAs(fresh);
    }

    std::vector<std::string> logged;
    Log::Sink previous_;
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    FontLibrary fonts;
    Element* block = nullptr;
    Element* disc = nullptr;
    Element* label = nullptr;
};

TEST_F(DrawListRendererTest, DrawsColoursPicturesAndTextWhereTheTreeSays) {
    Surface surface;
    // Declared after the surface, so it is destroyed before the SDL renderer it draws with.
    DrawListRenderer renderer(surface.renderer, fonts);
    ASSERT_TRUE(DrawInto(surface, renderer));
    // Canvas (100, 100) is pixel (20, 364): y runs down on screen.
    EXPECT_EQ(surface.At(20, 364), 0xFF0000u);
    EXPECT_EQ(surface.At(100, 364), 0x0000FFu) << "the clear colour around the block";
    EXPECT_EQ(surface.At(100, 144), 0x00FF00u) << "the disc's middle";
    // The disc's radius is 30 pixels. This point is 29 away on both axes, about 41 along the
    // diagonal, so it lies outside the circle though still inside the 60 × 60 box.
    EXPECT_EQ(surface.At(100 - 29, 144 - 29), 0x0000FFu) << "outside the disc, inside its box";
    int white = 0;
    // The label covers pixels 48 to 168 across and 28 to 60 down; this scans the band around its
    // middle row, 44.
    for (int x = 50; x < 170; ++x) {
        for (int y = 36; y < 52; ++y) {
            white += surface.Bright(x, y);
        }
    }
    EXPECT_GT(white, 40) << "the label's glyphs";
    EXPECT_TRUE(logged.empty());
}

TEST_F(DrawListRendererTest, DrawingOnlyWhatChangedGivesTheSamePictureAsDrawingEverything) {
    Surface kept;
    DrawListRenderer renderer(kept.renderer, fonts);
    ASSERT_TRUE(DrawInto(kept, renderer));
    EXPECT_FALSE(DrawInto(kept, renderer)) << "nothing changed, nothing drawn";

    // The changes build on one another and run in this order. Showing the block again, for
    // example, also undoes the earlier turn, and the label is destroyed last because an earlier
    // step still sets its text.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a move",
         [&] {
             block->Rect().SetAnchoredPosition({300, 260});
         }},
        {"a turn",
         [&] {
             block->Rect().SetLocalEulerAngles({0, 0, 30});
         }},
        {"a new text", [&] { label->GetComponent<Text>()->SetText("7"); }},
        {"a new colour",
         [&] {
             disc->GetComponent<Image>()->SetColor({1, 1, 0, 0.5f});
         }},
        {"an element hidden", [&] { block->SetActive(false); }},
        {"an element shown again over another",
         [&] {
             block->SetActive(true);
             block->Rect().SetLocalEulerAngles({0, 0, 0});
             block->Rect().SetAnchoredPosition({500, 1200});
         }},
        {"the drawing order",
         [&] {
             block->SetSiblingIndex(0);
             disc->SetAsLastSibling();
         }},
        {"a new picture", [&] { disc->GetComponent<Image>()->SetPicture("Pictures/Fruit/3"); }},
        {"a scale",
         [&] {
             disc->Rect().SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"an element destroyed", [&] { label->Destroy(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        runner.Frame();
        EXPECT_TRUE(DrawInto(kept, renderer));
        // Compares the box around everything repainted with the whole window, 216 × 384 = 82944
        // pixels.
        EXPECT_LT(renderer.LastDrawn().w * renderer.LastDrawn().h, kWidth * kHeight)
            << "only part of the window is drawn";
        // A picture that changed size is stretched for a frame, then drawn exactly.
        DrawInto(kept, renderer);
        EXPECT_TRUE(MatchesAFreshDrawing(kept));
    }
}

TEST_F(DrawListRendererTest, ChangesFarApartAreDrawnAsSeparateAreasThatLeaveNoTrace) {
    Surface kept;
    DrawListRenderer renderer(kept.renderer, fonts);
    ASSERT_TRUE(DrawInto(kept, renderer));
    // A move at the bottom and a new text at the top: two areas, not the box around both.
    block->Rect().SetAnchoredPosition({160, 130});
    label->GetComponent<Text>()->SetText("Sevenfold 43");
    runner.Frame();
    ASSERT_TRUE(DrawInto(kept, renderer));
    const std::vector<SDL_Rect>& areas = renderer.LastDrawnAreas();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_FALSE(SDL_HasIntersection(&areas[0], &areas[1]));
    // The block's old and new places together cover 52 × 46 pixels and the label's rectangle 120 ×
    // 32, about 6200 in all. The box around both is about 168 × 356, nearly 60000, so the sum
    // stays well below a quarter of it.
    int drawn = 0;
    for (const SDL_Rect& area : areas) {
        drawn += area.w * area.h;
    }
    EXPECT_LT(drawn * 4, renderer.LastDrawn().w * renderer.LastDrawn().h);
    EXPECT_TRUE(MatchesAFreshDrawing(kept));
    // Where the block was and where it is now overlap: one area.
    block->Rect().SetAnchoredPosition({170, 140});
    runner.Frame();
    ASSERT_TRUE(DrawInto(kept, renderer));
    EXPECT_EQ(renderer.LastDrawnAreas().size(), 1u);
    EXPECT_TRUE(MatchesAFreshDrawing(kept));
}

TEST_F(DrawListRendererTest, ABoardOfNumbersIsWarmedAtTheSizesAGrowingPieceTakes) {
    Element& canvas = *label->Parent();
    std::vector<Text*> numbers;
    // Makes just as many short number labels as the renderer asks for before it treats them as a
    // board worth warming.
    for (int i = 0; i < DrawListRenderer::kWarmLabels; ++i) {
        Element& piece = Box(canvas, "Piece", {200.0f + 300 * i, 700}, {200, 200});
        Text& text = piece.AddComponent<Text>();
        text.SetText(std::to_string(i + 1));
        text.SetFontSize(100);
        text.SetColor({1, 1, 1, 1});
        numbers.push_back(&text);
    }
    runner.Frame();
    Surface kept;
    DrawListRenderer renderer(kept.renderer, fonts);
    DrawInto(kept, renderer);
    // Drawing is what makes the renderer see the labels, so warm-up work is there only after a
    // draw.
    ASSERT_TRUE(renderer.HasWarmUp());
    const std::uint64_t before = renderer.Texts().DrawCount();
    // The deadline is far off, so the work runs to its end and the call returns false. The higher
    // draw count shows that texts were really rendered ahead.
    EXPECT_FALSE(renderer.WarmUp(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    EXPECT_GT(renderer.Texts().DrawCount(), before);
    // The first piece held: grown by half, its number is at hand, and drawn as it would be.
    numbers[0]->GetElement().Rect().SetLocalScale({1.5f, 1.5f, 1});
    runner.Frame();
    // Read after the warm-up and before the draw. An unchanged count below means that the enlarged
    // number was taken from what had been prepared, without rendering text again.
    const std::uint64_t warmed = renderer.Texts().DrawCount();
    ASSERT_TRUE(DrawInto(kept, renderer));
    EXPECT_EQ(renderer.Texts().DrawCount(), warmed);
    EXPECT_TRUE(MatchesAFreshDrawing(kept));
}

TEST_F(DrawListRendererTest, AShortLabelThatStartsToGrowIsWarmedAtTheSizesAboveIt) {
    Text& number = *label->GetComponent<Text>();
    number.SetText("5");
    runner.Frame();
    Surface kept;
    DrawListRenderer renderer(kept.renderer, fonts);
    DrawInto(kept, renderer);
    // The first draw of a lone label prepares nothing; unlike a board, it has to be seen growing
    // first.
    EXPECT_FALSE(renderer.HasWarmUp()) << "one label is no board";
    label->Rect().SetLocalScale({1.05f, 1.05f, 1});
    runner.Frame();
    // This draw shows the renderer the label at 1.05 after it was drawn at 1, and that growth is
    // what creates the warm-up work.
    DrawInto(kept, renderer);
    ASSERT_TRUE(renderer.HasWarmUp());
    EXPECT_FALSE(renderer.WarmUp(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    // Jumps well past the size seen so far, so the unchanged count below shows that larger sizes
    // were prepared, not just the current one.
    label->Rect().SetLocalScale({1.5f, 1.5f, 1});
    runner.Frame();
    const std::uint64_t warmed = renderer.Texts().DrawCount();
    ASSERT_TRUE(DrawInto(kept, renderer));
    EXPECT_EQ(renderer.Texts().DrawCount(), warmed);
    EXPECT_TRUE(MatchesAFreshDrawing(kept));
}

TEST_F(DrawListRendererTest, LetterboxBarsTakeTheClearColourAndNothingSpillsIntoThem) {
    block->Rect().SetAnchoredPosition({0, 960});  // half of it lies left of the canvas
    runner.Frame();
    Surface wide(400, 384);  // canvas 216 wide in the middle, bars of 92 at each side
    DrawListRenderer renderer(wide.renderer, fonts);
    DrawInto(wide, renderer);
    EXPECT_EQ(wide.At(5, 192), 0x0000FFu);
    // The block is 40 pixels wide and centred on the canvas edge at pixel 92, so unclipped it
    // would run from 72 to 112 and colour this pixel red. Pixel 93 is just inside the canvas.
    EXPECT_EQ(wide.At(91, 192), 0x0000FFu) << "the block stops at the canvas edge";
    EXPECT_EQ(wide.At(93, 192), 0xFF0000u);
}

TEST_F(DrawListRendererTest, ALabelTooWideForItsRectangleShrinksToFit) {
    label->Rect().SetSizeDelta({300, 160});
    // Eighteen letters without a space leave no place to break the line, so only a smaller size
    // can make it fit.
    label->GetComponent<Text>()->SetText("Fortyseventhousand");
    runner.Frame();
    Surface surface;
    DrawListRenderer renderer(surface.renderer, fonts);
    DrawInto(surface, renderer);
    // The label's rectangle spans pixels 78 … 138 across (canvas 390 … 690).
    int inside = 0;
    // Scans beyond the rectangle on both sides: glyphs may show only between 78 and 138.
    for (int y = 30; y < 60; ++y) {
        for (int x = 60; x < 160; ++x) {
            if (x < 78 || x >= 138) {
                EXPECT_FALSE(surface.Bright(x, y)) << x << ", " << y;
            } else {
                inside += surface.Bright(x, y);
            }
        }
    }
    // Without this, a label that was not drawn at all would pass the checks above.
    EXPECT_GT(inside, 20);
}

TEST_F(DrawListRendererTest, WithoutFontsTextsAreLeftOutAndTheRestIsDrawn) {
    // Emptied so that the count below covers only what the font library without fonts logs.
    logged.clear();
    FontLibrary none(std::vector<std::filesystem::path>{"/nonexistent/fonts"});
    ASSERT_FALSE(none.IsAvailable());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("fonts-dejavu-core"), std::string::npos);
    Surface surface;
    DrawListRenderer renderer(surface.renderer, none);
    DrawInto(surface, renderer);
    EXPECT_EQ(surface.At(20, 364), 0xFF0000u);
    for (int x = 50; x < 170; ++x) {
        // Row 44 runs through the middle of the label, where glyphs would show if the text were
        // drawn.
        EXPECT_FALSE(surface.Bright(x, 44));
    }
    // Still the single line from building the library: drawing without fonts does not log again.
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(DrawListRendererTest, ItemsInAMaskAreDrawnOnlyInsideItAndScrollCleanly) {
    // A 400 × 400 mask at canvas (540, 960): pixels 68 … 148 across, 152 … 232 down.
    Element& mask = Box(*engine.Find("Canvas"), "Mask", {540, 960}, {400, 400});
    mask.AddComponent<RectMask>();
    // The row is far wider than its mask: 1000 units are 200 pixels, from 8 to 208 unclipped. The
    // pixels 60 and 160 tested below would be yellow if the mask did not cut it.
    Element& row = Box(mask, "Row", {200, 200}, {1000, 100});
    row.AddComponent<Image>().SetColor({1, 1, 0, 1});
    Element& gone = Box(mask, "Gone", {200, 900}, {100, 100});
    gone.AddComponent<Image>().SetColor({1, 0, 1, 1});
    runner.Frame();
    Surface surface;
    DrawListRenderer renderer(surface.renderer, fonts);
    DrawInto(surface, renderer);
    const int y = 192;  // the row's middle
    EXPECT_EQ(surface.At(70, y), 0xFFFF00u);
    EXPECT_EQ(surface.At(146, y), 0xFFFF00u);
    EXPECT_EQ(surface.At(60, y), 0x0000FFu) << "left of the mask";
    EXPECT_EQ(surface.At(160, y), 0x0000FFu) << "right of the mask";
    EXPECT_EQ(surface.At(108, 12), 0x0000FFu) << "a row scrolled wholly away is not drawn";

    // Moved as a scroll view moves its rows: what is drawn again matches a fresh drawing.
    for (int step = 0; step < 3; ++step) {
        // The row's centre goes to 350, 500 and 650 in a mask 400 high. The first step leaves it
        // touching the top edge, from 300 to 400; from the second on it is wholly outside, so its
        // old pixels must be cleared.
        row.Rect().SetAnchoredPosition({200, 200 + 150.0f * (step + 1)});
        runner.Frame();
        DrawInto(surface, renderer);
        EXPECT_TRUE(MatchesAFreshDrawing(surface)) << step;
    }
}

TEST_F(DrawListRendererTest, TextBreaksWhereThePlatformMeasuredItAndTheCaretFollowsIt) {
    Text& text = *label->GetComponent<Text>();
    text.SetText("Seven fold");
    text.SetFontSize(60);
    label->Rect().SetSizeDelta({250, 200});
    runner.Frame();
    Surface surface;
    DrawListRenderer renderer(surface.renderer, fonts);
    // Measured with the renderer's own measurer, so the line break tested here comes from the same
    // fonts that the drawing uses.
    const TextLayout& layout = text.Layout(renderer.Measurer(), label->Rect().Size());
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.Broken(text.Value()), "Seven\nfold");
    DrawInto(surface, renderer);
    // The label spans pixels 83 … 133 across, 24 … 64 down: two bands of bright rows.
    auto bands = [&](int fromX, int toX) {
        int count = 0;
        bool inBand = false;
        for (int y = 20; y < 70; ++y) {
            bool bright = false;
            for (int x = fromX; x < toX; ++x) {
                bright = bright || surface.Bright(x, y);
            }
            // Counts only the change from a dark row to a bright one, so a line of text adds one
            // however many rows it covers.
            count += bright && !inBand;
            inBand = bright;
        }
        return count;
    };
    EXPECT_EQ(bands(83, 133), 2);

    // A caret: a bar after the last line, drawn only while shown.
    auto brightColumnsRightOf = [&](int x0) {
        int count = 0;
        for (int x = x0; x < 140; ++x) {
            for (int y = 44; y < 64; ++y) {
                if (surface.Bright(x, y)) {
                    ++count;
                    // One bright pixel is enough for a column; without the break a tall caret
                    // would be counted once per row.
                    break;
                }
            }
        }
        return count;
    };
    const float lastLine = layout.lines.back().width * 0.2f;  // pixels
    const int after = static_cast<int>(108 + lastLine / 2) + 1;
    EXPECT_EQ(brightColumnsRightOf(after), 0);
    text.SetCaretVisible(true);
    // No frame is run between showing the caret and drawing: the draw list is built anew for each
    // draw and picks the change up.
    DrawInto(surface, renderer);
    EXPECT_GE(brightColumnsRightOf(after), 1);
    EXPECT_TRUE(MatchesAFreshDrawing(surface));
    text.SetCaretVisible(false);
    DrawInto(surface, renderer);
    // Hiding the caret must also repaint the place where it stood.
    EXPECT_EQ(brightColumnsRightOf(after), 0);
}

TEST_F(DrawListRendererTest, WindowsOfAnySizeAreDrawnWithoutFault) {
    // In windows this small or narrow the scaled canvas can shrink to less than a pixel: at 1 × 1
    // the height allows a scale of only 1/1920.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{2, 500}, std::pair{500, 2},
                               std::pair{3, 3}, std::pair{1000, 40}}) {
        Surface surface(w, h);
        DrawListRenderer renderer(surface.renderer, fonts);
        DrawInto(surface, renderer);
        // Turning the block makes the second draw a partial one, with slanted edges, on a surface
        // already painted.
        block->Rect().SetLocalEulerAngles({0, 0, 45});
        runner.Frame();
        DrawInto(surface, renderer);
        // Turned back so that the next window size starts from the same scene.
        block->Rect().SetLocalEulerAngles({0, 0, 0});
        runner.Frame();
    }
    // An empty window (minimised) draws nothing and does not fault.
    Surface surface;
    DrawListRenderer renderer(surface.renderer, fonts);
    // Only the letterbox is told that the window is 0 × 0; the surface behind it keeps its normal
    // size.
    EXPECT_TRUE(renderer.Draw(engine.BuildDrawList(), Letterbox(engine.CanvasSize(), 0, 0, 0, 0),
                              engine.ClearColor(), false));
}

}  // namespace
}  // namespace sevenfold
