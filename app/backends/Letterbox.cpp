/*
 * Fits a canvas of fixed proportions into a window, centred, and converts positions between the
 * two. Canvas y grows upwards and pixel y downwards, so each conversion flips it.
 */
#include "app/backends/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace sevenfold {

Letterbox::Letterbox(Float2 canvasSize, int pixelWidth, int pixelHeight, int pointWidth,
                     int pointHeight)
    : canvas_(canvasSize),
      pixelSize_{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)} {
    if (canvasSize.x <= 0 || canvasSize.y <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        return;
    }
    // The smaller ratio lets the whole canvas fit: 100 x 200 in 300 x 400 pixels gives min(3, 2) =
    // 2, so 200 x 400 pixels with x_ = 50 and y_ = 0.
    scale_ = std::min(pixelWidth / canvasSize.x, pixelHeight / canvasSize.y);
    width_ = std::max(1, static_cast<int>(std::lround(canvasSize.x * scale_)));
    height_ = std::max(1, static_cast<int>(std::lround(canvasSize.y * scale_)));
    // Whole-pixel offsets keep the canvas' edges crisp.
    x_ = (pixelWidth - width_) / 2;
    y_ = (pixelHeight - height_) / 2;
    if (pointWidth > 0 && pointHeight > 0) {
        // Window points and pixels differ on high-density displays: 800 pixels over 400 points
        // gives 2.
        pixelsPerPoint_ = {static_cast<float>(pixelWidth) / pointWidth,
                           static_cast<float>(pixelHeight) / pointHeight};
    }
}

Float2 Letterbox::ToPixels(Float2 canvas) const {
    return {x_ + canvas.x * scale_, y_ + (canvas_.y - canvas.y) * scale_};
}

Float2 Letterbox::ToCanvas(Float2 windowPoint) const {
    if (IsEmpty()) {
        return canvas_ * 0.5f;
    }
    const Float2 pixel = Float2::Scale(windowPoint, pixelsPerPoint_);
    // Not clamped: a point over the bars lands outside the canvas.
    return {(pixel.x - x_) / scale_, canvas_.y - (pixel.y - y_) / scale_};
}

Float2 Letterbox::NormalizedToCanvas(Float2 fraction) const {
    if (IsEmpty()) {
        return canvas_ * 0.5f;
    }
    const Float2 pixel = Float2::Scale(fraction, pixelSize_);
    return {(pixel.x - x_) / scale_, canvas_.y - (pixel.y - y_) / scale_};
}

}  // namespace sevenfold
