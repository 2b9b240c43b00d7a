#include "app/backends/DrawListRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/Image.hpp"
#include "platform/Text.hpp"

namespace sevenfold {
namespace {

// Content tags: picture and text textures are numbered apart.
constexpr std::uint64_t kPictureTag = 1ull << 62;
constexpr std::uint64_t kTextTag = 2ull << 62;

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

// Labels of at most this many bytes (a piece's number) are drawn ahead of need.
constexpr std::size_t kShortLabel = 2;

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

// The whole-pixel rectangle of corners that form an upright, unmirrored rectangle on screen
// (pixel y grows downwards: bottom-left lies below top-left), or nothing.
std::optional<SDL_Rect> UprightRect(const std::array<Float2, 4>& c) {
    constexpr float kTolerance = 1e-3f;
    if (std::abs(c[0].x - c[1].x) > kTolerance || std::abs(c[2].x - c[3].x) > kTolerance ||
        std::abs(c[0].y - c[3].y) > kTolerance || std::abs(c[1].y - c[2].y) > kTolerance ||
        !(c[3].x > c[0].x) || !(c[0].y > c[1].y)) {
        return std::nullopt;
    }
    const long left = std::lround(c[1].x);
    const long top = std::lround(c[1].y);
    const long right = std::lround(c[3].x);
    const long bottom = std::lround(c[3].y);
    if (right <= left || bottom <= top) {
        return std::nullopt;
    }
    return SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                    static_cast<int>(bottom - top)};
}

// Every pixel the quad may touch, with a pixel to spare for anti-aliased edges.
SDL_Rect BoundsOf(const std::array<Float2, 4>& corners, const std::optional<SDL_Rect>& upright) {
    if (upright) {
        return *upright;
    }
    float left = corners[0].x;
    float right = corners[0].x;
    float top = corners[0].y;
    float bottom = corners[0].y;
    for (const Float2& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    const int x = static_cast<int>(std::floor(left)) - 1;
    const int y = static_cast<int>(std::floor(top)) - 1;
    return {x, y, static_cast<int>(std::ceil(right)) + 1 - x,
            static_cast<int>(std::ceil(bottom)) + 1 - y};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (SDL_RectEmpty(&a)) {
        return b;
    }
    if (SDL_RectEmpty(&b)) {
        return a;
    }
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

// FNV-1a over the bytes that decide what a quad shows.
std::uint64_t Fingerprint(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// A screen-space rectangle (canvas units) in whole pixels.
SDL_Rect PixelRect(const RectArea& area, const Letterbox& box) {
    const Float2 bottomLeft = box.ToPixels(area.min);
    const Float2 topRight = box.ToPixels(area.Max());
    const long left = std::lround(bottomLeft.x);
    const long right = std::lround(topRight.x);
    const long top = std::lround(topRight.y);
    const long bottom = std::lround(bottomLeft.y);
    return {static_cast<int>(left), static_cast<int>(top),
            static_cast<int>(std::max(0L, right - left)),
            static_cast<int>(std::max(0L, bottom - top))};
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : DrawListRenderer(renderer, fonts, nullptr) {}

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts,
                                   TtfTextMeasurer& measurer)
    : DrawListRenderer(renderer, fonts, &measurer) {}

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, FontLibrary& fonts,
                                   TtfTextMeasurer* measurer)
    : renderer_(renderer),
      pictures_(renderer),
      texts_(renderer, fonts),
      ownMeasurer_(measurer ? nullptr : std::make_unique<TtfTextMeasurer>(fonts)),
      measurer_(measurer ? *measurer : *ownMeasurer_) {
    SDL_RendererInfo info;
    // SDL's software renderer draws into the window's own pixels, which stay between frames;
    // an accelerated renderer's back buffer holds nothing usable after presenting.
    keepsPixels_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

bool DrawListRenderer::Draw(const DrawList& list, const Letterbox& box, ColorRgba clearColor,
                            bool everything) {
    // Kept from frame to frame, so that a frame allocates nothing once the scene is known.
    std::vector<Quad>& quads = quads_;
    quads.clear();
    quads.reserve(list.Items().size());
    recentNow_.clear();
    // A frame drawn whole (the first, or after a resize) usually needs many new pictures at
    // once: they are painted side by side first. Other frames need one now and then.
    if (!box.IsEmpty() && (everything || lastBox_ != box)) {
        PreparePictures(list, box);
        PrepareTexts(list, box);
    }
    if (!box.IsEmpty()) {
        for (const DrawItem& item : list.Items()) {
            if (item.color.a <= 0.0f) {
                continue;
            }
            const std::size_t first = quads.size();
            if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
                if (std::optional<Quad> quad = LayOutImage(item, *image, box)) {
                    quad->key = item.graphic;
                    quads.push_back(*quad);
                }
            } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
                LayOutText(item, *text, box, quads);
            }
            const std::optional<SDL_Rect> clip =
                list.ClipOf(item) ? std::optional<SDL_Rect>(PixelRect(*list.ClipOf(item), box))
                                  : std::nullopt;
            for (std::size_t i = first; i < quads.size();) {
                Quad& quad = quads[i];
                quad.bounds = BoundsOf(quad.corners, quad.upright);
                if (clip && !SDL_IntersectRect(&quad.bounds, &*clip, &quad.bounds)) {
                    quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                quad.clip = clip;
                std::uint64_t hash = 14695981039346656037ull;
                hash = Fingerprint(&quad.content, sizeof quad.content, hash);
                hash = Fingerprint(quad.corners.data(), sizeof quad.corners, hash);
                hash = Fingerprint(&quad.color, sizeof quad.color, hash);
                hash = Fingerprint(&quad.bounds, sizeof quad.bounds, hash);
                quad.fingerprint = hash;
                ++i;
            }
        }
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const SDL_Rect window{0, 0, width, height};
    recent_.swap(recentNow_);
    PlanWarmUp();
    const bool sameScene = lastBox_ == box && lastClear_ == clearColor;
    Damage(quads);
    if (everything || !sameScene || (!damage_.empty() && !keepsPixels_)) {
        damage_.assign(1, window);
    } else if (damage_.empty()) {
        lastDrawn_ = {};
        pictures_.Sweep();
        texts_.Sweep();
        return false;
    }
    lastBox_ = box;
    lastClear_ = clearColor;
    lastDrawn_ = {};
    std::erase_if(damage_,
                  [&](SDL_Rect& area) { return !SDL_IntersectRect(&area, &window, &area); });
    for (const SDL_Rect& area : damage_) {
        lastDrawn_ = Union(lastDrawn_, area);
    }

    // Each damaged area: cleared (the bars keep the clear colour), then every item over it.
    const SDL_Rect canvas{box.X(), box.Y(), box.Width(), box.Height()};
    for (const SDL_Rect& area : damage_) {
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                               ToByte(clearColor.b), 255);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_Rect clip;
        if (!box.IsEmpty() && SDL_IntersectRect(&area, &canvas, &clip)) {
            SDL_RenderSetClipRect(renderer_, &clip);
            for (const Quad& quad : quads) {
                if (SDL_HasIntersection(&quad.bounds, &clip)) {
                    Copy(quad, clip);
                }
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    pictures_.Sweep();
    texts_.Sweep();
    return true;
}

void DrawListRenderer::AddDamage(SDL_Rect rect) {
    // Rectangles this close are drawn as one: each separate one costs a pass over the items.
    constexpr int kNear = 8;
    // More than this many separate areas are drawn as the box around them.
    constexpr std::size_t kMostAreas = 12;
    if (SDL_RectEmpty(&rect)) {
        return;
    }
    for (bool merged = true; merged;) {
        merged = false;
        const SDL_Rect grown{rect.x - kNear, rect.y - kNear, rect.w + 2 * kNear,
                             rect.h + 2 * kNear};
        for (std::size_t i = 0; i < damage_.size(); ++i) {
            if (SDL_HasIntersection(&grown, &damage_[i])) {
                rect = Union(rect, damage_[i]);
                damage_[i] = damage_.back();
                damage_.pop_back();
                merged = true;
                break;
            }
        }
    }
    damage_.push_back(rect);
    if (damage_.size() > kMostAreas) {
        SDL_Rect all{};
        for (const SDL_Rect& area : damage_) {
            all = Union(all, area);
        }
        damage_.assign(1, all);
    }
}

void DrawListRenderer::Damage(const std::vector<Quad>& quads) {
    damage_.clear();
    seenNow_.clear();
    seenNow_.reserve(quads.size());
    const void* predecessor = nullptr;
    for (const Quad& quad : quads) {
        const Seen seen{quad.fingerprint, predecessor, quad.bounds};
        predecessor = quad.key;
        auto before = seen_.find(quad.key);
        if (before == seen_.end()) {
            AddDamage(quad.bounds);
        } else {
            // Moved, changed, or drawn in another order (what lies before it changed): both
            // where it was and where it is now.
            if (before->second.fingerprint != seen.fingerprint ||
                before->second.predecessor != seen.predecessor) {
                AddDamage(quad.bounds);
                AddDamage(before->second.bounds);
            }
            seen_.erase(before);
        }
        seenNow_.emplace(quad.key, seen);
    }
    // What is no longer drawn leaves its place to be drawn again.
    for (const auto& [graphic, gone] : seen_) {
        AddDamage(gone.bounds);
    }
    seen_.swap(seenNow_);
}

bool DrawListRenderer::PlaceImage(const DrawItem& item, const Image& image, const Letterbox& box,
                                  Quad& quad, std::optional<PictureRequest>& wanted) {
    for (std::size_t i = 0; i < 4; ++i) {
        quad.corners[i] = box.ToPixels(item.corners[i].XY());
        if (!Finite(quad.corners[i])) {
            return false;
        }
    }
    quad.upright = UprightRect(quad.corners);
    int width = 0;
    int height = 0;
    if (quad.upright) {
        width = quad.upright->w;
        height = quad.upright->h;
    } else {
        width = static_cast<int>(std::ceil((quad.corners[3] - quad.corners[0]).Length()));
        height = static_cast<int>(std::ceil((quad.corners[1] - quad.corners[0]).Length()));
    }
    if (width < 1 || height < 1) {
        return false;
    }
    wanted.reset();
    if (image.Style() == ImageStyle::Rounded || !image.Picture().empty()) {
        wanted = PictureRequest{image.Style() == ImageStyle::Rounded ? "" : image.Picture(), width,
                                height, 0, item.color};
        if (wanted->name.empty()) {
            wanted->radius = image.CornerRadius() * box.Scale() * WorldScale(item).x;
        }
    }
    return true;
}

std::optional<DrawListRenderer::Quad> DrawListRenderer::LayOutImage(const DrawItem& item,
                                                                    const Image& image,
                                                                    const Letterbox& box) {
    Quad quad;
    std::optional<PictureRequest> wanted;
    if (!PlaceImage(item, image, box, quad, wanted)) {
        return std::nullopt;
    }
    PictureTexture picture;  // none: a plain colour
    if (wanted) {
        picture = Picture(*item.graphic, *wanted);
    }
    quad.texture = picture.texture;
    quad.content = picture.texture != nullptr ? kPictureTag | picture.id : 0;
    quad.opaque = picture.opaque;
    const Uint8 alpha = ToByte(item.color.a);
    quad.color = picture.texture != nullptr ? SDL_Color{255, 255, 255, alpha}
                                            : SDL_Color{ToByte(item.color.r), ToByte(item.color.g),
                                                        ToByte(item.color.b), alpha};
    return quad;
}

void DrawListRenderer::LayOutText(const DrawItem& item, const Text& text, const Letterbox& box,
                                  std::vector<Quad>& quads) {
    if (!(text.FontSize() > 0) || (text.Value().empty() && !text.CaretVisible())) {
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
    const RectArea& area = item.area;
    const TextLayout& layout = text.Layout(measurer_, area.size);
    auto toPixels = [&](const std::array<Float3, 4>& local, Quad& quad) {
        for (std::size_t i = 0; i < 4; ++i) {
            quad.corners[i] = box.ToPixels(item.world.TransformPoint(local[i]).XY());
            if (!Finite(quad.corners[i])) {
                return false;
            }
        }
        quad.upright = UprightRect(quad.corners);
        return true;
    };

    // The drawn block in local units: its size, and how the drawing compares with the layout.
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    float drawnPerMeasured = 1;
    const TextTexture* drawn = nullptr;
    if (!text.Value().empty()) {
        const float pixels = layout.fontSize * scale.y;
        const int size = FontPixels(pixels);
        // One line needs no copy of the text; more get a line break at each of their ends.
        const bool oneLine = layout.lines.size() == 1 && layout.lines[0].begin == 0 &&
                             layout.lines[0].end == text.Value().size();
        if (oneLine && text.Value().size() <= kShortLabel) {
            CountShortLabel(*item.graphic, text.Value(), face, size, align, item.color);
        }
        drawn = oneLine ? texts_.Get(text.Value(), face, size, 0, align, item.color)
                        : texts_.Get(layout.Broken(text.Value()), face, size, 0, align, item.color);
        if (drawn == nullptr) {
            return;
        }
        // The texture drawn at the requested size (font sizes come in steps); pixel for pixel
        // when that is within a few percent, which keeps glyphs sharp.
        float shown = pixels / static_cast<float>(size);
        if (std::abs(shown - 1.0f) <= 0.035f) {
            shown = 1.0f;
        }
        w = drawn->width * shown / scale.x;
        h = drawn->height * shown / scale.y;
        // Glyphs at a pixel size may come out wider than measured: a text that fits its
        // rectangle by the layout is drawn narrower rather than spill out by more than the
        // pixel or two of rounding (narrowing a small text blurs it).
        const bool fits = layout.size.x <= area.size.x + TextLayout::kTolerance;
        if (area.size.x > 0 && fits && (w - area.size.x) * scale.x > 2.0f) {
            h *= area.size.x / w;
            w = area.size.x;
            shown = 0;
        }
        if (layout.size.x > 0) {
            drawnPerMeasured = w / layout.size.x;
        }
        x = area.min.x + (area.size.x - w) / 2;
        if (text.Align() == TextAlign::Left) {
            x = area.min.x;
        } else if (text.Align() == TextAlign::Right) {
            x = area.min.x + area.size.x - w;
        }
        y = area.min.y + (area.size.y - h) / 2;
        Quad quad;
        quad.key = item.graphic;
        if (!toPixels({Float3{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}}, quad)) {
            return;
        }
        if (quad.upright && shown == 1.0f) {
            // Pixel for pixel: the texture's own size at the rounded top-left corner.
            quad.upright->w = drawn->width;
            quad.upright->h = drawn->height;
        }
        quad.texture = drawn->texture;
        quad.content = kTextTag | drawn->id;
        quad.color = {255, 255, 255, ToByte(item.color.a)};
        quads.push_back(quad);
    }
    if (!text.CaretVisible()) {
        return;
    }
    // The caret: after the last line's last character, as tall as a line.
    const float lineHeight =
        drawn != nullptr ? std::min(h, layout.lineHeight * drawnPerMeasured) : layout.lineHeight;
    const float caretWidth = std::max(2.0f / scale.x, layout.fontSize * 0.06f);
    float caretX = 0;
    float caretY = area.min.y + (area.size.y - lineHeight) / 2;
    if (drawn != nullptr) {
        const float lastLine = layout.lines.back().width * drawnPerMeasured;
        caretX = text.Align() == TextAlign::Left    ? x + lastLine
                 : text.Align() == TextAlign::Right ? x + w
                                                    : x + (w + lastLine) / 2;
        caretY = y;
    } else {
        caretX = text.Align() == TextAlign::Left    ? area.min.x
                 : text.Align() == TextAlign::Right ? area.min.x + area.size.x - caretWidth
                                                    : area.min.x + (area.size.x - caretWidth) / 2;
    }
    Quad caret;
    caret.key = reinterpret_cast<const char*>(item.graphic) + 1;
    if (!toPixels({Float3{caretX, caretY, 0},
                   {caretX, caretY + lineHeight, 0},
                   {caretX + caretWidth, caretY + lineHeight, 0},
                   {caretX + caretWidth, caretY, 0}},
                  caret)) {
        return;
    }
    caret.color = {ToByte(item.color.r), ToByte(item.color.g), ToByte(item.color.b),
                   ToByte(item.color.a)};
    quads.push_back(caret);
}

void DrawListRenderer::CountShortLabel(const Graphic& graphic, std::string_view text, FontFace face,
                                       int size, TextCache::LineAlign align, ColorRgba color) {
    const Warm label{std::string(text), face, size, align, color};
    auto [last, first] = labelSizes_.try_emplace(&graphic, LabelSize{size, frame_});
    last->second.frame = frame_;
    if (!first && last->second.size != size) {
        // A label that starts to grow: the sizes above where it rested.
        if (size > last->second.size) {
            Warm resting = label;
            resting.size = last->second.size;
            PlanSizesAbove(resting);
        }
        last->second.size = size;
    }
    if (warmPlanned_) {
        return;
    }
    auto& [count, kept] = shortLabels_[{face, size}];
    if (count++ == 0) {
        kept = label;
    }
}

void DrawListRenderer::PlanSizesAbove(const Warm& label) {
    if (!restingSizes_.emplace(label.face, label.size).second) {
        return;
    }
    plannedSizes_.emplace(label.face, label.size);
    for (int pixels = label.size + 1; pixels <= label.size * 13 / 8; ++pixels) {
        const int stepped = FontPixels(static_cast<float>(pixels));
        if (plannedSizes_.emplace(label.face, stepped).second) {
            Warm warm = label;
            warm.size = stepped;
            warmUp_.push_back(std::move(warm));
        }
    }
}

void DrawListRenderer::PlanWarmUp() {
    // Labels gone from the screen are forgotten now and then (an address may come back as
    // another label's).
    if (++frame_ % kForgetFrames == 0) {
        std::erase_if(labelSizes_,
                      [&](const auto& entry) { return entry.second.frame + 1 != frame_; });
    }
    if (warmPlanned_ || shortLabels_.empty()) {
        return;
    }
    const auto most = std::max_element(
        shortLabels_.begin(), shortLabels_.end(),
        [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    if (most->second.first >= kWarmLabels) {
        warmPlanned_ = true;
        PlanSizesAbove(most->second.second);
    }
    shortLabels_.clear();
}

bool DrawListRenderer::WarmUp(std::chrono::steady_clock::time_point until) {
    while (!warmUp_.empty() && std::chrono::steady_clock::now() < until) {
        const Warm& next = warmUp_.front();
        texts_.Get(next.text, next.face, next.size, 0, next.align, next.color);
        warmUp_.pop_front();
    }
    return !warmUp_.empty();
}

void DrawListRenderer::PrepareTexts(const DrawList& list, const Letterbox& box) {
    std::vector<TextCache::Request> requests;
    for (const DrawItem& item : list.Items()) {
        const auto* text = dynamic_cast<const Text*>(item.graphic);
        if (text == nullptr || item.color.a <= 0.0f || !(text->FontSize() > 0) ||
            text->Value().empty()) {
            continue;
        }
        // As LayOutText asks for it.
        const Float2 scale = WorldScale(item) * box.Scale();
        if (!(scale.x > 1e-4f) || !(scale.y > 1e-4f) || !Finite(scale)) {
            continue;
        }
        const TextLayout& layout = text->Layout(measurer_, item.area.size);
        const bool oneLine = layout.lines.size() == 1 && layout.lines[0].begin == 0 &&
                             layout.lines[0].end == text->Value().size();
        requests.push_back({oneLine ? text->Value() : layout.Broken(text->Value()),
                            text->Bold() ? FontFace::Bold : FontFace::Regular,
                            FontPixels(layout.fontSize * scale.y), 0,
                            text->Align() == TextAlign::Left    ? TextCache::LineAlign::Left
                            : text->Align() == TextAlign::Right ? TextCache::LineAlign::Right
                                                                : TextCache::LineAlign::Center,
                            item.color});
    }
    texts_.Prepare(requests);
}

void DrawListRenderer::PreparePictures(const DrawList& list, const Letterbox& box) {
    std::vector<PictureRequest> missing;
    for (const DrawItem& item : list.Items()) {
        const auto* image = dynamic_cast<const Image*>(item.graphic);
        Quad quad;
        std::optional<PictureRequest> wanted;
        if (image == nullptr || item.color.a <= 0.0f ||
            !PlaceImage(item, *image, box, quad, wanted) || !wanted || pictures_.Find(*wanted)) {
            continue;
        }
        // What Picture would stretch instead of painting is left alone.
        const auto recent = recent_.find(item.graphic);
        if (recent != recent_.end() && recent->second.asked.SameLook(*wanted) &&
            (recent->second.asked.width != wanted->width ||
             recent->second.asked.height != wanted->height) &&
            pictures_.Find(recent->second.drawn)) {
            continue;
        }
        missing.push_back(std::move(*wanted));
    }
    pictures_.Prepare(missing);
}

PictureTexture DrawListRenderer::Picture(const Graphic& graphic, const PictureRequest& wanted) {
    if (const auto exact = pictures_.Find(wanted)) {
        recentNow_[&graphic] = {wanted, wanted};
        return *exact;
    }
    // While an item changes size from frame to frame (a scale animation), the texture of its
    // last frame is stretched to the new size; the exact one is drawn once the size holds.
    const auto recent = recent_.find(&graphic);
    if (recent != recent_.end() && recent->second.asked.SameLook(wanted) &&
        (recent->second.asked.width != wanted.width ||
         recent->second.asked.height != wanted.height)) {
        if (const auto stretched = pictures_.Find(recent->second.drawn)) {
            recentNow_[&graphic] = {wanted, recent->second.drawn};
            return *stretched;
        }
    }
    recentNow_[&graphic] = {wanted, wanted};
    return pictures_.Get(wanted);
}

void DrawListRenderer::Copy(const Quad& quad, const SDL_Rect& frameClip) {
    if (quad.clip) {
        SDL_Rect clip;
        if (!SDL_IntersectRect(&frameClip, &*quad.clip, &clip)) {
            return;
        }
        SDL_RenderSetClipRect(renderer_, &clip);
        Quad unclipped = quad;
        unclipped.clip.reset();
        Copy(unclipped, frameClip);
        SDL_RenderSetClipRect(renderer_, &frameClip);
        return;
    }
    SDL_Texture* texture = quad.texture;
    if (quad.upright) {
        if (texture == nullptr) {
            SDL_SetRenderDrawColor(renderer_, quad.color.r, quad.color.g, quad.color.b,
                                   quad.color.a);
            SDL_RenderFillRect(renderer_, &*quad.upright);
            return;
        }
        // Textures are in their colours already; only the alpha is applied, and an opaque
        // picture at full alpha is copied without blending (SDL's fastest path).
        SDL_SetTextureAlphaMod(texture, quad.color.a);
        SDL_SetTextureBlendMode(
            texture, quad.opaque && quad.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, texture, nullptr, &*quad.upright);
        return;
    }
    const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    SDL_Vertex vertices[4];
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i] = {{quad.corners[i].x, quad.corners[i].y}, quad.color, uv[i]};
    }
    if (texture != nullptr) {
        // In geometry the vertex colours carry the alpha.
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

}  // namespace sevenfold
