#include "app/backends/SdlWindow.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/backends/X11Watch.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

constexpr int kLargestHeight = 960;

// A 9:16 window that leaves room for the desktop's panels: at most 85 % of the display's
// usable height.
void PickSize(int& width, int& height) {
    int usableHeight = kLargestHeight;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.h > 0) {
        usableHeight = bounds.h;
    }
    height = std::clamp(usableHeight * 85 / 100 / 16 * 16, 160, kLargestHeight);
    width = height * 9 / 16;
}

// SDL2_image's PNG writer, opened for the first screenshot instead of linked: the image
// formats it brings load a dozen libraries that a game drawing its own pictures never needs.
using SavePngFunction = int (*)(SDL_Surface* surface, const char* file);
SavePngFunction PngWriter() {
    static const SavePngFunction writer = [] {
        void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        return library ? reinterpret_cast<SavePngFunction>(dlsym(library, "IMG_SavePNG")) : nullptr;
    }();
    return writer;
}

// Whether the machine has a graphics device an accelerated renderer could use. Without one,
// OpenGL would only be Mesa's software rasteriser, which costs tens of megabytes of resident
// memory for no gain over SDL's own software renderer.
bool HasGraphicsDevice() {
    std::error_code error;
    for (const char* path : {"/dev/dri", "/dev/nvidia0"}) {
        if (std::filesystem::exists(path, error)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void SdlWindow::StartCore() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings) {
    // Smooth scaling of pictures and text; the window keeps the desktop's compositor on (it
    // is a windowed puzzle, not a full-screen game); a click into an inactive window counts.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL would stop the screen saver while starting its video, round trips to the session
    // bus and the display on the way to the first frame; the game asks for it itself once its
    // first frame shows (DesktopApp::SetKeepScreenOn).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL would fall back to drawing off screen, where nobody sees the game; only a choice
    // made on purpose (SDL_VIDEODRIVER) may do that.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!IsDisplayNamed()) {
        Log::Error(
            "Window: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "run the game in a desktop session, or under Xvfb");
        return nullptr;
    }
    if (!driverChosen && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        // Only X is there: SDL then need not try Wayland, which complains on its own.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: no display to open a window on (") + SDL_GetError() +
                   "); run the game in a desktop session, or under Xvfb");
        return nullptr;
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        Log::Error("Window: no display to open a window on (" +
                   std::string(std::getenv("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY") +
                   " cannot be reached); run the game in a desktop session, or under Xvfb");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int width = settings.width;
    int height = settings.height;
    if (width <= 0 || height <= 0) {
        PickSize(width, height);
    }
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Log::Error(std::string("Window: cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool vsync = true;
    SDL_Renderer* renderer = nullptr;
    // SDL_RENDER_DRIVER in the environment chooses for itself.
    if (HasGraphicsDevice() || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer == nullptr) {
            Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() +
                         "); drawing in software");
        }
    } else {
        // The software renderer then presents through the window's own pixels, not GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Log::Info("Window: no graphics device; drawing with SDL's software renderer");
    }
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        vsync = false;
    }
    if (renderer == nullptr) {
        Log::Error(std::string("Window: cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info;
    bool software = false;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        software = std::string_view(info.name) == "software";
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    X11Watch::Install(window);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, vsync, software));
}

bool SdlWindow::IsDisplayNamed() {
    return std::getenv("SDL_VIDEODRIVER") != nullptr || std::getenv("DISPLAY") != nullptr ||
           std::getenv("WAYLAND_DISPLAY") != nullptr;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool vsync, bool software)
    : window_(window), renderer_(renderer), vsync_(vsync), software_(software) {}

void SdlWindow::Present(std::span<const SDL_Rect> areas) const {
    // The software renderer's present copies the whole window to the display, most of a
    // frame's cost when a small piece moved; its drawing is done once the commands are flushed.
    if (software_ && !areas.empty() && SDL_RenderFlush(renderer_) == 0 &&
        SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size())) == 0) {
        return;
    }
    SDL_RenderPresent(renderer_);
}

SdlWindow::~SdlWindow() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    X11Watch::Settle();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::IsGone() const {
    return X11Watch::IsWindowGone();
}

std::uint32_t SdlWindow::Id() const {
    return SDL_GetWindowID(window_);
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

Letterbox SdlWindow::CurrentLetterbox(Float2 canvasSize) const {
    int pixelWidth = 0;
    int pixelHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight) != 0) {
        return {};
    }
    int pointWidth = 0;
    int pointHeight = 0;
    SDL_GetWindowSize(window_, &pointWidth, &pointHeight);
    return Letterbox(canvasSize, pixelWidth, pixelHeight, pointWidth, pointHeight);
}

bool SdlWindow::SavePng(const std::filesystem::path& path) const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        Log::Error("Screenshot: the window has no pixels to save");
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    bool saved = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                      surface->pitch) == 0;
    if (!saved) {
        Log::Error(std::string("Screenshot: cannot read the window's pixels: ") + SDL_GetError());
    } else {
        // The frame is opaque; pixels outside drawn areas may carry stray alpha.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bytes[y * surface->pitch + x * 4 + 3] = 255;
            }
        }
        const SavePngFunction save = PngWriter();
        if (save == nullptr) {
            Log::Error("Screenshot: cannot write " + path.string() +
                       ": SDL2_image (libSDL2_image-2.0.so.0) cannot be opened");
            saved = false;
        } else {
            saved = save(surface, path.c_str()) == 0;
            if (!saved) {
                Log::Error("Screenshot: cannot write " + path.string() + ": " + SDL_GetError());
            }
        }
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace sevenfold
