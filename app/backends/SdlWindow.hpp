#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "app/backends/Letterbox.hpp"
#include "platform/Float2.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace sevenfold {

struct WindowSettings {
    std::string title = "Sevenfold";
    // Window size in points; 0 picks a phone-shaped window (9:16) that fits the display.
    int width = 0;
    int height = 0;
};

// The game's one window and its renderer (SDL2).
//
// Implemented: a resizable portrait window of phone proportions, high-DPI aware (drawing
// happens in pixels, which may be more than the window's points); an accelerated renderer
// synchronised to the display, or SDL's software renderer where no accelerated one works;
// the drawn frame written to a PNG file; a window destroyed from outside, or a display that
// goes away, ends play normally instead of through X's error exit (X11Watch).
// Missing: full screen, a choice of display, remembering the window's size and place.
//
// SDL's video subsystem is started by Open and stopped with the window. Main thread only.
class SdlWindow {
public:
    // Starts SDL's core: its events, and its look for the desktop's session bus, which may
    // start a helper program. Call before any other thread starts: a process that forks
    // while other threads load libraries or hold locks can hang. Open reports a failure.
    static void StartCore();
    // The open window, or nothing with one error line in the log saying why (no display,
    // no renderer).
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings);
    // Whether the environment names a display (or a video driver) at all; without one Open
    // fails at once.
    static bool IsDisplayNamed();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    std::uint32_t Id() const;
    // Whether another program destroyed the window (X11Watch): the loop should end as if the
    // player had closed it. A lost display connection ends the program from X11Watch.
    bool IsGone() const;
    // Whether presenting waits for the display's refresh (otherwise the caller paces frames).
    bool IsVsynced() const { return vsync_; }
    // The refresh rate of the window's display in frames per second (60 when unknown).
    int RefreshRate() const;

    // Where a canvas of this size sits in the window as it is now.
    Letterbox CurrentLetterbox(Float2 canvasSize) const;

    // Shows what has been drawn. A window drawn by SDL's software renderer keeps its pixels,
    // and only the given areas (pixels, as DrawListRenderer::LastDrawnAreas) are sent to the
    // display; other renderers present the whole frame.
    void Present(std::span<const SDL_Rect> areas) const;

    // Writes what has been drawn since the last present (call before presenting). Returns
    // false with a log line when the pixels cannot be read or the file cannot be written.
    bool SavePng(const std::filesystem::path& path) const;

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool vsync, bool software);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool vsync_;
    // Drawn by SDL's software renderer straight into the window's own surface.
    bool software_;
};

}  // namespace sevenfold
