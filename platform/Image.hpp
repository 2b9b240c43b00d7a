#pragma once

#include <string>

#include "platform/Graphic.hpp"

namespace sevenfold {

// How the renderer fits a picture (or plain colour) into the rectangle.
enum class ImageStyle {
    Simple,   // stretched over the rectangle
    Sliced,   // nine-slice: corners kept, edges and centre stretched
    Rounded,  // a rectangle with rounded corners of cornerRadius
};

// An image: a named picture (made by code at start; empty for a plain colour rectangle)
// tinted by the graphic's colour.
class Image : public Graphic {
public:
    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string picture) { picture_ = std::move(picture); }
    ImageStyle Style() const { return style_; }
    void SetStyle(ImageStyle style) { style_ = style; }
    // Canvas units; used by the Rounded style.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }

private:
    std::string picture_;
    ImageStyle style_ = ImageStyle::Simple;
    float cornerRadius_ = 0;
};

}  // namespace sevenfold
