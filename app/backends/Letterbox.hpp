#pragma once

#include "platform/Float2.hpp"

namespace sevenfold {

// Where the fixed canvas sits in a window of any size: scaled uniformly to fit, centred, with
// bars on the other two sides, so the board is never stretched.
//
// Three spaces meet here:
// - canvas units: the engine's screen space (origin bottom-left, y up);
// - window points: what the window system reports for the pointer (origin top-left, y down);
// - pixels: what the renderer draws (origin top-left, y down). On a high-DPI screen one point
//   is several pixels; drawing in pixels keeps text and pictures sharp.
// A window of zero size (minimised, or shrunk to nothing) gives an empty letterbox: nothing is
// drawn and pointer positions map to the canvas centre.
class Letterbox {
public:
    Letterbox() = default;
    Letterbox(Float2 canvasSize, int pixelWidth, int pixelHeight, int pointWidth, int pointHeight);

    bool IsEmpty() const { return scale_ <= 0; }
    // Pixels per canvas unit.
    float Scale() const { return scale_; }
    // The canvas' area in pixels: top-left corner and size, whole pixels.
    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // A canvas point to pixels.
    Float2 ToPixels(Float2 canvas) const;
    // A window point to canvas units. Points on the bars map outside the canvas, as they are.
    Float2 ToCanvas(Float2 windowPoint) const;
    // A touch position (fractions 0..1 of the window, from its top-left) to canvas units.
    Float2 NormalizedToCanvas(Float2 fraction) const;

    friend bool operator==(const Letterbox&, const Letterbox&) = default;

private:
    Float2 canvas_{1, 1};
    float scale_ = 0;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    // Pixels per window point, along each axis.
    Float2 pixelsPerPoint_{1, 1};
    Float2 pixelSize_;
};

}  // namespace sevenfold
