#include "app/backends/DrawListRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Image.hpp"
#include "platform/Text.hpp"

namespace sevenfold {
namespace {

// The largest number of times a text that does not fit is tried smaller.
constexpr int kShrinkTries = 8;

Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// Font sizes in pixels: exact up to 32, then in steps of 1/16, so a label that scales in an
// animation is drawn a few times rather than every frame.
int FontPixels(float pixels) {
    const int exact = std::max(1, static_cast<int>(std::lround(pixels)));
    if (exact <= 32) {
        return exact;
    }
    const int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(exact))) / 16;
    return std::min((exact + step / 2) / step * step, 512);
}

bool Finite(Float2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Lengths in world units of the element's own unit vectors: its world scale along x and y.
Float2 WorldScale(const DrawItem& item) {
    const Float3 origin = item.world.TransformPoint({0, 0, 0});
    const Float3 x = item.world.TransformPoint({1, 0, 0}) - origin;
    const Float3 y = item.world.TransformPoint({0, 1, 0}) - origin;
    return {x.XY().Length(), y.XY().Length()};
}

// Whether the quad is an upright rectangle on screen (no rotation), so it can be snapped to
// whole pixels.
bool Upright(const std::array<Float2, 4>& c) {
    return std::abs(c[0].x - c[1].x) < 1e-3f && std::abs(c[0].y - c[3].y) < 1e-3f;
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), pictures_(renderer), texts_(renderer, fonts) {}

void DrawListRenderer::Draw(const DrawList& list, const Letterbox& box, ColorRgba clearColor) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                           ToByte(clearColor.b), 255);
    SDL_RenderClear(renderer_);
    if (box.IsEmpty()) {
        return;
    }
    const SDL_Rect clip{box.X(), box.Y(), box.Width(), box.Height()};
    SDL_RenderSetClipRect(renderer_, &clip);
    for (const DrawItem& item : list.Items()) {
        if (item.color.a <= 0.0f) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(item, *image, box);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(item, *text, box);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    pictures_.Sweep();
    texts_.Sweep();
}

void DrawListRenderer::DrawImage(const DrawItem& item, const Image& image, const Letterbox& box) {
    std::array<Float2, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = box.ToPixels(item.corners[i].XY());
        if (!Finite(corners[i])) {
            return;
        }
    }
    const float width = (corners[3] - corners[0]).Length();
    const float height = (corners[1] - corners[0]).Length();
    if (width < 0.5f || height < 0.5f) {
        return;
    }
    const int pixelWidth = static_cast<int>(std::ceil(width));
    const int pixelHeight = static_cast<int>(std::ceil(height));
    PictureTextures textures;
    if (image.Style() == ImageStyle::Rounded) {
        const float radius = image.CornerRadius() * box.Scale() * WorldScale(item).x;
        textures.body = pictures_.GetRounded(pixelWidth, pixelHeight, radius);
    } else if (!image.Picture().empty()) {
        textures = pictures_.Get(image.Picture(), pixelWidth, pixelHeight);
    }
    DrawQuad(textures.body, corners, item.color);
    if (textures.light != nullptr) {
        DrawQuad(textures.light, corners, {1, 1, 1, item.color.a});
    }
}

void DrawListRenderer::DrawText(const DrawItem& item, const Text& text, const Letterbox& box) {
    if (text.Value().empty() || !(text.FontSize() > 0)) {
        return;
    }
    const Float2 scale = WorldScale(item) * box.Scale();  // pixels per local unit
    if (!(scale.x > 1e-4f) || !(scale.y > 1e-4f) || !Finite(scale)) {
        return;
    }
    const FontFace face = text.Bold() ? FontFace::Bold : FontFace::Regular;
    const auto align = text.Align() == TextAlign::Left    ? TextCache::LineAlign::Left
                       : text.Align() == TextAlign::Right ? TextCache::LineAlign::Right
                                                          : TextCache::LineAlign::Center;
    const float roomWidth = item.area.size.x * scale.x;
    const float roomHeight = item.area.size.y * scale.y;
    const bool hasSpace = text.Value().find(' ') != std::string::npos;

    float pixels = text.FontSize() * scale.y;
    float drawnPixels = pixels;
    int drawnSize = 1;
    const TextTexture* drawn = nullptr;
    for (int attempt = 0; attempt < kShrinkTries; ++attempt) {
        const int size = FontPixels(pixels);
        int lineWidth = 0;
        int lineHeight = 0;
        if (!texts_.Measure(text.Value(), face, size, lineWidth, lineHeight)) {
            return;
        }
        const bool wide = roomWidth > 0 && lineWidth > roomWidth + 0.5f;
        const int wrap = wide && hasSpace ? static_cast<int>(roomWidth) : 0;
        drawn = texts_.Get(text.Value(), face, size, wrap, align);
        if (drawn == nullptr) {
            return;
        }
        drawnPixels = pixels;
        drawnSize = size;
        const bool fitsWidth = roomWidth <= 0 || drawn->width <= roomWidth + 0.5f;
        const bool fitsHeight =
            roomHeight <= 0 || drawn->height <= roomHeight + 0.5f || drawn->height <= lineHeight;
        if ((fitsWidth && fitsHeight) || size <= 4) {
            break;
        }
        const float byWidth = fitsWidth ? 1.0f : roomWidth / drawn->width;
        const float byHeight = fitsHeight ? 1.0f : roomHeight / drawn->height;
        pixels = std::min(static_cast<float>(size) * std::min(byWidth, byHeight),
                          static_cast<float>(size) * 0.9f);
    }
    // The texture drawn at the requested size (font sizes come in steps); pixel for pixel
    // when that is within a few percent, which keeps glyphs sharp.
    float shown = drawnPixels / drawnSize;
    if (std::abs(shown - 1.0f) <= 0.035f) {
        shown = 1.0f;
    }
    const float w = drawn->width * shown / scale.x;
    const float h = drawn->height * shown / scale.y;
    const RectArea& area = item.area;
    float x = area.min.x + (area.size.x - w) / 2;
    if (text.Align() == TextAlign::Left) {
        x = area.min.x;
    } else if (text.Align() == TextAlign::Right) {
        x = area.min.x + area.size.x - w;
    }
    const float y = area.min.y + (area.size.y - h) / 2;
    const Float3 local[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
    std::array<Float2, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = box.ToPixels(item.world.TransformPoint(local[i]).XY());
        if (!Finite(corners[i])) {
            return;
        }
    }
    if (Upright(corners)) {
        // Whole pixels keep glyphs sharp when nothing turns.
        const Float2 shift{std::round(corners[1].x) - corners[1].x,
                           std::round(corners[1].y) - corners[1].y};
        for (Float2& c : corners) {
            c += shift;
        }
    }
    DrawQuad(drawn->texture, corners, item.color);
}

void DrawListRenderer::DrawQuad(SDL_Texture* texture, const std::array<Float2, 4>& corners,
                                ColorRgba color) {
    const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    SDL_Vertex vertices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i] = {{corners[i].x, corners[i].y}, tint, uv[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

}  // namespace sevenfold
