/*
 * Times drawing in software, from whole frames down to single pictures, and the making of sound
 * clips. The frame benchmarks share one path: BoardScene builds the elements, its engine turns
 * them into a draw list, and a DrawListRenderer draws that list into the surface of a
 * SoftwareTarget. They differ in what changes between draws and in the last argument of Draw,
 * which is true for a full drawing. The picture and clip benchmarks need neither scene nor
 * renderer.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/backends/ClipSynth.hpp"
#include "app/backends/DrawListRenderer.hpp"
#include "app/backends/PictureRaster.hpp"
#include "platform/Camera.hpp"
#include "platform/HeadlessRunner.hpp"
#include "platform/Image.hpp"
#include "platform/Text.hpp"

namespace sevenfold {
namespace {

// Drawing with SDL's software renderer into a window-sized surface (486 × 864, the default
// window on a 1280 × 1024 display): a backdrop, a 5 × 5 board of cells with 12 bricks and
// their digits, a score, and a two-brick piece.
class BoardScene {
public:
    BoardScene() {
        Element& canvas = runner.GetEngine().ActiveScreen().CreateCanvas("Canvas");
        canvas.AddComponent<Camera>().SetClearColor({0.1f, 0.1f, 0.13f, 1});
        canvas.AddComponent<Image>().SetPicture("Backgrounds/Night");
        Element& field = Box(canvas, {540, 1050}, {900, 900});
        Image& fieldImage = field.AddComponent<Image>();
        fieldImage.SetStyle(ImageStyle::Rounded);
        fieldImage.SetCornerRadius(24);
        fieldImage.SetColor({0, 0, 0, 0.2f});
        for (int i = 0; i < 25; ++i) {
            // Cells stand 180 apart and are 168 wide, which leaves gaps of 12. For i = 7 the
            // column is 2 and the row 1, so the centre is (540, 870).
            const Float2 at{90 + (i % 5 + 0.5f) * 180, 600 + (i / 5 + 0.5f) * 180};
            Element& cell = Box(canvas, at, {168, 168});
            Image& image = cell.AddComponent<Image>();
            image.SetStyle(ImageStyle::Rounded);
            image.SetCornerRadius(27);
            image.SetColor({1, 1, 1, 0.12f});
            if (i % 2 == 0) {
                Brick(canvas, at, i % 7 + 1);
            }
        }
        Element& score = Box(canvas, {540, 1760}, {600, 160});
        Text& text = score.AddComponent<Text>();
        text.SetText("1234");
        text.SetFontSize(110);
        text.SetBold(true);
        piece = &Box(canvas, {540, 250}, {400, 200});
        Brick(*piece, {110, 100}, 3);
        Brick(*piece, {290, 100}, 5);
        // One frame is run here, so a benchmark can ask for a draw list straight away.
        runner.Frame();
    }

    // Both anchors sit on the same corner of the parent, so the size is exactly the one given and
    // the position is measured from that corner, whatever the parent's size.
    Element& Box(Element& parent, Float2 at, Float2 size) {
        Element& box = parent.CreateChild("Box");
        box.Rect().SetAnchors({0, 0}, {0, 0});
        box.Rect().SetSizeDelta(size);
        box.Rect().SetAnchoredPosition(at);
        return box;
    }
    void Brick(Element& parent, Float2 at, int number) {
        Element& brick = Box(parent, at, {168, 168});
        Image& body = brick.AddComponent<Image>();
        body.SetStyle(ImageStyle::Rounded);
        body.SetCornerRadius(27);
        // Numbers run from 1 to 7, which keeps red (0.3 to 0.9) and blue (0.8 down to 0.2) within
        // range.
        body.SetColor({0.2f + 0.1f * number, 0.5f, 0.9f - 0.1f * number, 1});
        Element& label = brick.CreateChild("Label");
        // Anchors on opposite corners with no size of its own make the label fill the brick.
        label.Rect().SetAnchors({0, 0}, {1, 1});
        label.Rect().SetSizeDelta({0, 0});
        Text& digit = label.AddComponent<Text>();
        digit.SetText(std::to_string(number));
        digit.SetFontSize(84);
        digit.SetBold(true);
        digit.SetColor({0.1f, 0.1f, 0.12f, 1});
    }

    HeadlessRunner runner;
    Element* piece = nullptr;
};

// Owns the surface and the renderer that draws into it. The surface must stay declared first,
// since the renderer is created from it, and must be freed last.
struct SoftwareTarget {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 486, 864, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels);
    // 1080 × 1920 units fit 486 × 864 pixels exactly, at 0.45 both ways; a brick of 168 units
    // comes to about 76 pixels.
    Letterbox box{{1080, 1920}, 486, 864, 486, 864};
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(pixels);
    }
};

// A frame in which nothing changed: the list is laid out and compared, nothing drawn.
void BM_DrawUnchangedFrame(benchmark::State& state) {
    BoardScene scene;
    SoftwareTarget target;
    FontLibrary fonts;
    DrawListRenderer renderer(target.renderer, fonts);
    Engine& engine = scene.runner.GetEngine();
    // The full drawing before the loop gives the later draws something to compare with; without it
    // the first timed one would have no earlier frame.
    renderer.Draw(engine.BuildDrawList(), target.box, engine.ClearColor(), true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            renderer.Draw(engine.BuildDrawList(), target.box, engine.ClearColor(), false));
    }
}
BENCHMARK(BM_DrawUnchangedFrame);

// A drag frame: the piece moved a little, the area around it is drawn again.
void BM_DrawDraggedPieceFrame(benchmark::State& state) {
    BoardScene scene;
    SoftwareTarget target;
    FontLibrary fonts;
    DrawListRenderer renderer(target.renderer, fonts);
    Engine& engine = scene.runner.GetEngine();
    renderer.Draw(engine.BuildDrawList(), target.box, engine.ClearColor(), true);
    float step = 0;
    for (auto _ : state) {
        step += 1;
        // The sine keeps x between 340 and 740, however many iterations run, and moves it by less
        // than 7 units a step, about 3 pixels.
        scene.piece->Rect().SetAnchoredPosition({540 + 200 * std::sin(step / 30), 700});
        renderer.Draw(engine.BuildDrawList(), target.box, engine.ClearColor(), false);
        // SDL may queue drawing commands; flushing carries them out inside the timed loop.
        SDL_RenderFlush(target.renderer);
    }
}
BENCHMARK(BM_DrawDraggedPieceFrame);

// The whole window, as after a resize.
void BM_DrawWholeWindow(benchmark::State& state) {
    BoardScene scene;
    SoftwareTarget target;
    FontLibrary fonts;
    DrawListRenderer renderer(target.renderer, fonts);
    Engine& engine = scene.runner.GetEngine();
    for (auto _ : state) {
        renderer.Draw(engine.BuildDrawList(), target.box, engine.ClearColor(), true);
        SDL_RenderFlush(target.renderer);
    }
}
BENCHMARK(BM_DrawWholeWindow);

// Drawing one picture from nothing, at a brick's size on the default window (76 pixels).
void BM_RasterBrickPicture(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PictureRaster::Draw("Pictures/Fruit/3", 76, 76));
    }
}
BENCHMARK(BM_RasterBrickPicture);

// The same at the size of the whole window: about 73 times the pixels of the brick picture.
void BM_RasterBackground(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PictureRaster::Draw("Backgrounds/Night", 486, 864));
    }
}
BENCHMARK(BM_RasterBackground);

// Every clip the shipped content names, as at start.
void BM_SynthesiseStartClips(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration makes all ten clips, so the time reported is for the set, not for a clip.
        for (const char* name :
             {"Sfx/Click", "Sfx/Landing", "Sfx/Merging", "Sfx/Destroying", "Dice/Wood",
              "Dice/Stone", "Dice/Glass", "Dice/Click", "Dice/Pop", "Dice/Bubble"}) {
            benchmark::DoNotOptimize(ClipSynth::Make(name));
        }
    }
}
BENCHMARK(BM_SynthesiseStartClips);

}  // namespace
}  // namespace sevenfold
