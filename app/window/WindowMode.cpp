#include "app/window/WindowMode.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/backends/AllocatorReturn.hpp"
#include "app/backends/ContentLocation.hpp"
#include "app/backends/DesktopApp.hpp"
#include "app/backends/DrawListRenderer.hpp"
#include "app/backends/FontLibrariesOnDemand.hpp"
#include "app/backends/FontLibrary.hpp"
#include "app/backends/NetworkServices.hpp"
#include "app/backends/OpenAlAudioDevice.hpp"
#include "app/backends/SdlInput.hpp"
#include "app/backends/SdlScreenKeyboard.hpp"
#include "app/backends/SdlWindow.hpp"
#include "app/backends/SqliteStore.hpp"
#include "app/backends/X11ComposeCache.hpp"
#include "app/window/FirstFramePictures.hpp"
#include "app/window/FrameLog.hpp"
#include "app/window/GameClipLoader.hpp"
#include "app/window/GameClips.hpp"
#include "app/window/OpeningAudioDevice.hpp"
#include "app/window/WindowOptions.hpp"
#include "platform/Engine.hpp"
#include "platform/LocalAdProvider.hpp"
#include "platform/Log.hpp"
#include "platform/RND.hpp"
#include "shell/GameBoot.hpp"
#include "shell/GameScreen.hpp"

namespace sevenfold {
namespace {

using Clock = std::chrono::steady_clock;

// The longest the loop sleeps without a frame while a device polls (HTTP, say, is served at
// least this often; with none the loop sleeps until an event or timed work, however far off),
// and the longest frame step the game is given after a stall.
constexpr double kLongestSleep = 0.25;
constexpr double kLongestStep = 0.25;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The store, sound, fonts, content and engine: what the game needs besides the window. Made
// on one thread and then used on another (the main thread), never on both at once.
struct GameStart {
    // `audioOutput`: the sound output, being opened on a thread of its own.
    GameStart(const WindowOptions& options, ScreenKeyboard& keyboard,
              std::future<std::unique_ptr<OpenAlOutput>> audioOutput)
        : store(options.store.value_or(SqliteStore::DefaultPath())),
          seed(Seeded(options, store)),
          audio(std::move(audioOutput)),
          measurer(fonts),
          ads(options.ads),
          // Content the game cannot play as written is reported naming its files and fields,
          // and the program stops before its first frame.
          boot({.devices = {.store = &store,
                            .audio = &audio,
                            .http = &network.Http(),
                            .ads = &ads,
                            .network = &network.Network(),
                            .app = &app,
                            .leaderboard = &network.Leaderboard(),
                            .keyboard = &keyboard,
                            // Layout code measures text with the renderer's fonts.
                            .textMeasure = &measurer},
                .contentRoot = FindContentRoot(),
                .showPreview = true}) {
        if (boot.IsClean() && boot.HasGameScreen()) {
            boot.RegisterScreens(engine);
        }
    }

    static std::uint64_t Seeded(const WindowOptions& options, const SqliteStore& store) {
        const std::uint64_t seed = options.seed.value_or(RND::FreshSeed());
        RND::Seed(seed);
        Log::Info("sevenfold: store " + store.Path().string() + ", seed " + std::to_string(seed));
        return seed;
    }

    SqliteStore store;
    std::uint64_t seed;
    OpeningAudioDevice audio;
    DesktopApp app;
    NetworkServices network;
    FontLibrary fonts;
    TtfTextMeasurer measurer;
    LocalAdProvider ads;
    const GameBoot boot;
    // Gone before the boot, as its screens came from it.
    Engine engine;
};

class WindowLoop {
public:
    // `firstFrameShown` runs once, right after the first frame was presented.
    WindowLoop(const WindowOptions& options, SdlWindow& window, Engine& engine,
               DrawListRenderer& renderer, OpeningAudioDevice& audio, DesktopApp& app,
               std::function<void()> firstFrameShown)
        : options_(options),
          window_(window),
          engine_(engine),
          renderer_(renderer),
          audio_(audio),
          app_(app),
          firstFrameShown_(std::move(firstFrameShown)),
          input_(engine),
          frameSeconds_(1.0 / std::max(window.RefreshRate(), 1)) {
        if (options.frameLog) {
            log_.emplace(*options.frameLog);
        }
        // Work posted from another thread wakes a loop that sleeps until an event.
        engine_.SetWakeUp([] {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        });
    }
    ~WindowLoop() { engine_.SetWakeUp({}); }
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    int Run() {
        start_ = Clock::now();
        lastTick_ = start_;
        int result = 0;
        while (!input_.QuitRequested() && !app_.QuitRequested() && !window_.IsGone()) {
            const bool lastFrame = options_.frames && frames_ + 1 >= *options_.frames;
            if (!Frame(lastFrame)) {
                result = 1;
            }
            ++frames_;
            if (lastFrame) {
                break;
            }
        }
        if (log_) {
            log_->Ended(Seconds(Clock::now() - start_));
        }
        if (log_ && !log_->Write()) {
            result = 1;
        }
        return result;
    }

private:
    // One turn of the loop; false when the screenshot of the last frame failed.
    bool Frame(bool lastFrame) {
        // Input is read from the second frame on: nothing can have been pressed on a window
        // not yet drawn, and the display's first events (mapping, focus, the keyboard's
        // state) cost SDL several round trips to it that would delay the first picture.
        const bool gotInput = frames_ > 0 && WaitForWork();
        const Clock::time_point frameStart = Clock::now();
        const double step = std::min(Seconds(frameStart - lastTick_), kLongestStep);
        lastTick_ = frameStart;
        engine_.Tick(static_cast<float>(step));
        audio_.Update();
        const Clock::time_point updated = Clock::now();

        const Letterbox box = window_.CurrentLetterbox(engine_.CanvasSize());
        // Running a set number of frames draws every one of them, as a recording would.
        const bool draw = renderer_.Draw(engine_.BuildDrawList(), box, engine_.ClearColor(),
                                         mustDraw_ || options_.frames.has_value());
        bool saved = true;
        if (draw) {
            if (lastFrame && options_.screenshot) {
                saved = window_.SavePng(*options_.screenshot);
            }
            window_.Present(renderer_.LastDrawnAreas());
            if (log_) {
                log_->FirstFramePresented();
            }
        }
        if (frames_ == 0 && firstFrameShown_) {
            firstFrameShown_();
        }
        mustDraw_ = false;
        const Clock::time_point drawn = Clock::now();

        const bool moving = engine_.SecondsUntilWork() <= 0;
        if (log_) {
            log_->Add(Seconds(frameStart - start_), Seconds(updated - frameStart) * 1000,
                      Seconds(drawn - updated) * 1000, engine_.IsPointerPressed(0), moving, draw);
        }
        // A frame that changed nothing, with no work due and no input: sleep until there is.
        // A mixer transition counts real time frame by frame, so it keeps the loop awake too.
        const bool mixing = audio_.IsTransitioning();
        // Texts drawn ahead of need, in the frame's spare time after presenting, a slice at a
        // time so that input waits no longer; the loop stays awake until they are done.
        const bool warming = renderer_.HasWarmUp() &&
                             renderer_.WarmUp(Clock::now() + std::chrono::microseconds(3000));
        idle_ = !draw && !gotInput && !moving && !mixing && !warming && !options_.frames;
        if (!idle_ && !(draw && window_.IsVsynced())) {
            // Presenting did not wait for the display: cap the rate ourselves.
            const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(frameSeconds_));
            std::this_thread::sleep_until(next);
        }
        return saved;
    }

    // Handles pending events; while idle, first sleeps until an event or the engine's next
    // timed work. Returns whether input for the game came.
    bool WaitForWork() {
        bool gotInput = false;
        SDL_Event event;
        if (idle_) {
            const double until = engine_.SecondsUntilWork();
            const bool polling = engine_.HasPollingDevices();
            bool woken = false;
            if (std::isinf(until) && !polling) {
                // Nothing is due at all: no timeout, so no wake-ups while idle.
                woken = SDL_WaitEvent(&event) == 1;
            } else {
                // A millisecond over, so the timed work is surely due when the frame runs.
                const double wait =
                    polling ? std::min(until + 0.001, kLongestSleep) : until + 0.001;
                const double milliseconds = std::min(std::ceil(wait * 1000), 1e9);
                woken = SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) == 1;
            }
            CatchUpSleep();
            if (woken) {
                gotInput = Handle(event) || gotInput;
            }
        }
        while (SDL_PollEvent(&event)) {
            gotInput = Handle(event) || gotInput;
        }
        return gotInput;
    }

    // The time slept is given to the game in full, as a frame before the coming one, so that
    // waits and real-time counts go on while the window sleeps; the coming frame then steps
    // one display frame, as it would have in a loop that never slept, and a tween that input
    // or a due wait starts in it begins from its start instead of jumping by the time slept.
    // Nothing animated while asleep and nothing was due before the wake, so the frames skipped
    // would have changed nothing either.
    void CatchUpSleep() {
        const Clock::time_point now = Clock::now();
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(frameSeconds_));
        if (now - lastTick_ > frame) {
            engine_.Tick(static_cast<float>(Seconds(now - frame - lastTick_)));
            lastTick_ = now - frame;
        }
    }

    bool Handle(const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) {
            // Resized, uncovered, shown again: the window's pixels need drawing.
            mustDraw_ = true;
            return false;
        }
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            mustDraw_ = true;
            return false;
        }
        return input_.Handle(event, window_.CurrentLetterbox(engine_.CanvasSize()));
    }

    const WindowOptions& options_;
    SdlWindow& window_;
    Engine& engine_;
    DrawListRenderer& renderer_;
    OpeningAudioDevice& audio_;
    DesktopApp& app_;
    std::function<void()> firstFrameShown_;
    SdlInput input_;
    double frameSeconds_;
    std::optional<FrameLog> log_;
    Clock::time_point start_;
    Clock::time_point lastTick_;
    bool mustDraw_ = true;
    bool idle_ = false;
    int frames_ = 0;
};

}  // namespace

int RunWindowMode(std::span<const std::string_view> args) {
    const ParsedWindowOptions parsed = ParseWindowOptions(args);
    if (parsed.options.help) {
        std::cout << kWindowUsage;
        return 0;
    }
    if (parsed.error) {
        std::cerr << "sevenfold: " << *parsed.error << "\n" << kWindowUsage;
        return 2;
    }
    const WindowOptions& options = parsed.options;

    ReturnFreedMemoryAtOnce();
    // Without a display nothing else is worth starting.
    if (!SdlWindow::IsDisplayNamed()) {
        SdlWindow::Open({});  // fails at once, saying why
        return 1;
    }
    // Before any other thread: it sets the environment X reads.
    X11ComposeCache::Use();
    // OpenAL's own error lines stay off (OpenAlOutput sets this too, as it probes); set here,
    // before the threads that open the sound output and read the environment start, since
    // changing the environment beside a reader of it is not safe.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Before any other thread, too: it may start a helper program.
    SdlWindow::StartCore();
    // The pictures the last start's first frame needed, painted from now on beside
    // everything else, instead of after it.
    FirstFramePictures firstPictures(FirstFramePictures::DefaultList());
    // Made before SDL's video starts (which the worker must not race); stopped again once the
    // window is open, since SDL starts text input with its video.
    SdlScreenKeyboard keyboard;
    // Everything that needs no window is made on a worker while SDL sets up its video here,
    // which waits for the display most of the time.
    // The font libraries are loaded beside the store while the sound output opens, so that the
    // worker finds them loaded when it comes to the fonts.
    std::future<std::unique_ptr<OpenAlOutput>> audioOutput = std::async(std::launch::async, [] {
        OpenFontLibraries();
        return OpenAlOutput::OpenDefault();
    });
    std::future<std::unique_ptr<GameStart>> starting =
        std::async(std::launch::async, [&options, &keyboard, &audioOutput] {
            return std::make_unique<GameStart>(options, keyboard, std::move(audioOutput));
        });
    std::unique_ptr<SdlWindow> window =
        SdlWindow::Open({"Sevenfold", options.width, options.height});
    const std::unique_ptr<GameStart> game = starting.get();
    if (!window) {
        return 1;
    }
    keyboard.Hide();
    DrawListRenderer renderer(window->Renderer(), game->fonts, game->measurer);
    if (!game->boot.IsClean() || !game->boot.HasGameScreen()) {
        Log::Error("sevenfold: the content has problems (above); fix them first");
        return 1;
    }

    // The clips are made while the first frame is built and drawn.
    const GameClipLoader clips(game->engine, game->audio,
                               GameClipNames(game->boot.Content().GameIds()));
    game->engine.LoadScreen(GameScreen::kName);
    renderer.Pictures().TakePainted(firstPictures.Take());
    const auto firstFrameShown = [&] {
        // The screen stays on while the game runs, as on a phone. Asked once the first frame
        // shows, as it costs round trips to the session bus and the display.
        game->app.SetKeepScreenOn(true);
        firstPictures.Remember(renderer.Pictures().LastPrepared());
    };
    return WindowLoop(options, *window, game->engine, renderer, game->audio, game->app,
                      firstFrameShown)
        .Run();
}

}  // namespace sevenfold
