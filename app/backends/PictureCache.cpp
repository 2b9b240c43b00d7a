/*
 * Turns requests for named or rounded pictures into tinted SDL textures and keeps them until they
 * go unused. A request is reduced to a shape (name, size, radius); the shape is painted into a
 * raster, and the raster is coloured into one texture per tint, so several tints can share one
 * painting. Get does both steps on demand, while Prepare does them for a batch on the painting
 * threads. Work may also start off the main thread: Canvases, then PaintAhead, then TakePainted,
 * whose pictures are used up by Prepare or Get before the next Sweep. Sweep advances the frame
 * count against which unused entries age.
 */
#include "app/backends/PictureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/Log.hpp"

namespace sevenfold {
namespace {

// Clamps first, so channels outside 0 … 1 cannot wrap round in the byte, then rounds to nearest:
// 0.5 gives 127.5, stored as 128.
std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

// Packs red, green and blue into one key, so (1, 0.5, 0) becomes 0xFF8000. Alpha is left out, so
// requests that differ only in alpha share a texture.
std::uint32_t TintBytes(ColorRgba tint) {
    return static_cast<std::uint32_t>(Byte(tint.r)) << 16 | Byte(tint.g) << 8 | Byte(tint.b);
}

// body × tint + light in the body's shape, as bytes in blue, green, red, alpha order: the
// layout of 32-bit window surfaces, so copies need no conversion. Rows [firstRow, endRow),
// `pitch` bytes apart from `out` (row 0); returns whether every pixel of them is opaque.
bool TintInto(const DrawnPicture& picture, ColorRgba tint, std::uint8_t* out, int pitch,
              int firstRow, int endRow) {
    const std::vector<std::uint8_t>& body = picture.body.bytes;
    const std::vector<std::uint8_t>* light =
        picture.light.IsEmpty() ? nullptr : &picture.light.bytes;
    // The tint is turned into bytes once, so the pixel loop needs integer arithmetic only.
    const int tints[3] = {Byte(tint.r), Byte(tint.g), Byte(tint.b)};
    const std::size_t rowBytes = static_cast<std::size_t>(picture.body.width) * 4;
    bool opaque = true;
    for (int y = firstRow; y < endRow; ++y) {
        std::uint8_t* row = out + static_cast<std::size_t>(y) * pitch;
        // The source rows are tightly packed, while the rows of `out` lie `pitch` bytes apart,
        // which can be more than width × 4; the two offsets must stay separate.
        const std::size_t start = y * rowBytes;
        for (std::size_t x = 0; x < rowBytes; x += 4) {
            const std::size_t i = start + x;
            // The light layer is read as grey: its first channel, weighted by its own alpha, is
            // added equally to all three colours. A light of 200 at alpha 128 adds 200 × 128 / 255
            // = 100.
            const int added = light ? (*light)[i] * (*light)[i + 3] / 255 : 0;
            for (int c = 0; c < 3; ++c) {
                // A body byte of 200 under a tint byte of 128 gives 100; with 100 of added light
                // the result is 200. The sum can pass 255, hence the cap before it is narrowed to
                // a byte.
                const int value = body[i + c] * tints[c] / 255 + added;
                // Index 2 − c turns the source's red, green, blue into blue, green, red.
                row[x + 2 - c] = static_cast<std::uint8_t>(std::min(value, 255));
            }
            // Alpha comes from the body alone, so light outside the body's shape does not show
            // when the texture is blended.
            row[x + 3] = body[i + 3];
            opaque = opaque && body[i + 3] == 255;
        }
    }
    return opaque;
}

bool TintInto(const DrawnPicture& picture, ColorRgba tint, std::uint8_t* out, int pitch) {
    return TintInto(picture, tint, out, pitch, 0, picture.body.height);
}

// Rows a painting thread colours at a time: a large picture is shared among the threads.
constexpr int kTintRows = 64;

}  // namespace

PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL's software renderer keeps a texture as plain pixels: colouring straight into them
    // saves a picture-sized buffer and a copy for every texture made.
    SDL_RendererInfo info;
    // The name is read only after the query has succeeded; on failure the cache falls back to
    // uploading from a buffer.
    lockPixels_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
}

// Destroying a renderer also destroys its textures in SDL, so the cache has to go before its
// renderer. Entries whose texture could not be made hold null and are passed over.
PictureCache::~PictureCache() {
    for (auto& [key, entry] : textures_) {
        if (entry.picture.texture != nullptr) {
            SDL_DestroyTexture(entry.picture.texture);
        }
    }
}

// Tints are compared as bytes, so differences lost in rounding, and any difference in alpha, do
// not count; neither does the radius.
bool PictureRequest::SameLook(const PictureRequest& other) const {
    return name == other.name && TintBytes(tint) == TintBytes(other.tint);
}

// Reduces a request to what affects the painting, so that equal pictures meet under one key. The
// radius is kept in quarter pixels: 2.6 becomes 10, painted as 2.5. Named pictures get radius 0,
// so a stray radius cannot split them into duplicates. It touches no member data, which lets
// Canvases and PaintAhead use it without a cache.
PictureCache::Shape PictureCache::ShapeFor(const PictureRequest& request) {
    const int width = std::clamp(request.width, 1, kLargestSide);
    const int height = std::clamp(request.height, 1, kLargestSide);
    if (request.name.empty()) {
        return {
            "", width, height,
            static_cast<std::uint32_t>(std::lround(std::clamp(request.radius, 0.0f, 4096.0f) * 4))};
    }
    if (!PictureRaster::IsKnown(request.name)) {
        return {"Rounded", width, height, 0};
    }
    return {request.name, width, height, 0};
}

// The insert comes last in the condition, so only unknown names are remembered, and it succeeds
// only the first time for each name.
PictureCache::Shape PictureCache::ShapeOf(const PictureRequest& request) {
    if (!request.name.empty() && !PictureRaster::IsKnown(request.name) &&
        warned_.insert(request.name).second) {
        Log::Warning("Pictures: no picture named \"" + request.name +
                     "\"; drawing a rounded shape");
    }
    return ShapeFor(request);
}

PictureTexture PictureCache::Get(const PictureRequest& request) {
    return Colour(ShapeOf(request), request.tint);
}

// Never paints. A hit marks both the texture and its raster as used in this frame, so that Sweep
// ages them together.
std::optional<PictureTexture> PictureCache::Find(const PictureRequest& request) {
    const Shape shape = ShapeOf(request);
    auto it = textures_.find(Coloured{shape, TintBytes(request.tint)});
    if (it == textures_.end()) {
        return std::nullopt;
    }
    it->second.lastUsed = frame_;
    if (auto raster = rasters_.find(shape); raster != rasters_.end()) {
        raster->second.lastUsed = frame_;
    }
    return it->second.picture;
}

// Uses no cache state, so it can run on a painting thread. A name for which the raster code
// returns nothing yields an empty picture, which callers test with body.IsEmpty().
DrawnPicture PictureCache::Paint(const Shape& shape, DrawnPicture memory) {
    const auto& [name, width, height, radius] = shape;
    if (name.empty()) {
        return {PictureRaster::DrawRounded(width, height, radius / 4.0f, std::move(memory.body)),
                {}};
    }
    return PictureRaster::Draw(name, width, height, std::move(memory)).value_or(DrawnPicture{});
}

// Looks for a kept raster, then one painted ahead, and paints only if both fail. The reference
// points into a std::map node: it survives later insertions but not the erasing of this shape.
const DrawnPicture& PictureCache::Draw(const Shape& shape) {
    Raster& raster = rasters_[shape];
    raster.lastUsed = frame_;
    if (raster.picture.body.IsEmpty() && !TakeAhead(shape, raster)) {
        raster.picture = Paint(shape);
    }
    return raster.picture;
}

// The picture is moved out and its entry erased, so each one painted ahead is handed over once.
bool PictureCache::TakeAhead(const Shape& shape, Raster& raster) {
    const auto ahead = paintedAhead_.find(shape);
    if (ahead == paintedAhead_.end()) {
        return false;
    }
    raster.picture = std::move(ahead->second);
    raster.lastUsed = frame_;
    paintedAhead_.erase(ahead);
    return true;
}

std::vector<DrawnPicture> PictureCache::PaintSideBySide(const std::vector<Shape>& shapes,
                                                        std::vector<DrawnPicture> memory) {
    // Large pictures first, each in bands over all the painting threads; then the others, one
    // a thread at a time.
    std::vector<DrawnPicture> painted(shapes.size());
    // Callers may pass an empty list; the missing places become empty pictures, which means no
    // memory was supplied.
    memory.resize(shapes.size());
    std::vector<std::size_t> small;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto& [name, width, height, radius] = shapes[i];
        if (IsLarge(width, height)) {
            painted[i] = Paint(shapes[i], std::move(memory[i]));
        } else {
            small.push_back(i);
        }
    }
    // The shared counter gives each index to exactly one thread. Each thread writes only its own
    // element of `painted`, which is not resized meanwhile, so no lock is needed.
    std::atomic<std::size_t> next{0};
    PictureRaster::RunOnPainters([&] {
        for (std::size_t k = next++; k < small.size(); k = next++) {
            painted[small[k]] = Paint(shapes[small[k]]);
        }
    });
    return painted;
}

std::vector<PictureCache::Painted> PictureCache::Canvases(
    const std::vector<PictureRequest>& requests) {
    std::vector<Shape> shapes;
    std::vector<Painted> canvases;
    for (const PictureRequest& request : requests) {
        Shape shape = ShapeFor(request);
        // Only shapes are compared, so the same picture in two tints gets one canvas, under the
        // first request.
        if (std::find(shapes.begin(), shapes.end(), shape) != shapes.end()) {
            continue;
        }
        const auto& [name, width, height, radius] = shape;
        DrawnPicture memory;
        if (IsLarge(width, height)) {
            memory = PictureRaster::Canvas(width, height);
            if (name.empty()) {
                memory.light = {};  // a rounded rectangle has no light layer
            }
        }
        canvases.push_back({request, std::move(memory)});
        // `name` refers into `shape`, so the shape may be moved away only after its last use
        // above.
        shapes.push_back(std::move(shape));
    }
    return canvases;
}

// Moves the canvases' memory out, paints, and moves the results back by index, which relies on
// PaintSideBySide keeping the order of the shapes.
void PictureCache::PaintAhead(std::vector<Painted>& canvases) {
    std::vector<Shape> shapes;
    std::vector<DrawnPicture> memory;
    for (Painted& canvas : canvases) {
        shapes.push_back(ShapeFor(canvas.request));
        memory.push_back(std::move(canvas.picture));
    }
    std::vector<DrawnPicture> pictures = PaintSideBySide(shapes, std::move(memory));
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        canvases[i].picture = std::move(pictures[i]);
    }
}

void PictureCache::TakePainted(std::vector<Painted> painted) {
    for (Painted& one : painted) {
        // An empty picture must not be stored: TakeAhead would report it as found, and Prepare
        // would then skip painting that shape.
        if (!one.picture.body.IsEmpty()) {
            paintedAhead_[ShapeOf(one.request)] = std::move(one.picture);
        }
    }
}

// Collects two lists: colours that lack a texture and shapes that lack a raster. One shape wanted
// in two new tints adds two colours but is painted once. Pictures already at hand are skipped
// without being marked as used; Get or Find does that.
void PictureCache::Prepare(const std::vector<PictureRequest>& requests) {
    lastPrepared_ = requests;
    std::vector<Shape> shapes;
    std::vector<Coloured> colours;
    for (const PictureRequest& request : requests) {
        Shape shape = ShapeOf(request);
        Coloured key{shape, TintBytes(request.tint)};
        if (textures_.contains(key)) {
            continue;
        }
        if (std::find(colours.begin(), colours.end(), key) == colours.end()) {
            colours.push_back(key);
        }
        // An entry with an empty body counts as not painted, because looking a shape up with []
        // can create one before any painting.
        if (auto raster = rasters_.find(shape);
            raster != rasters_.end() && !raster->second.picture.body.IsEmpty()) {
            continue;
        }
        // The contains test comes first so that rasters_[shape] does not leave an empty entry for
        // a shape that was not painted ahead.
        if (paintedAhead_.contains(shape) && TakeAhead(shape, rasters_[shape])) {
            continue;
        }
        if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) {
            shapes.push_back(std::move(shape));
        }
    }
    // A single picture is painted when asked for, in bands of its own.
    if (shapes.size() >= 2) {
        std::vector<DrawnPicture> painted = PaintSideBySide(shapes, {});
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            Raster& raster = rasters_[shapes[i]];
            raster.picture = std::move(painted[i]);
            raster.lastUsed = frame_;
        }
    }
    // A single colour is left to Colour, which the following Get reaches.
    if (colours.size() >= 2) {
        ColourSideBySide(colours);
    }
}

void PictureCache::ColourSideBySide(const std::vector<Coloured>& colours) {
    // Large pictures one at a time, each shared among the threads, and their pictures freed
    // as soon as their textures are made (as Colour does, so that no more memory is held at
    // once than one by one); then the small ones all together.
    std::vector<std::size_t> small;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto& [name, width, height, radius] = std::get<0>(colours[i]);
        if (!IsLarge(width, height)) {
            small.push_back(i);
            continue;
        }
        ColourTogether(colours, {i});
        // Only later entries matter, since earlier ones are done. With one large shape at
        // positions 0 and 2, its raster survives the first colouring and is erased after the
        // second, which avoids painting it twice.
        const bool wantedAgain = std::any_of(
            colours.begin() + i + 1, colours.end(),
            [&](const Coloured& later) { return std::get<0>(later) == std::get<0>(colours[i]); });
        if (!wantedAgain) {
            rasters_.erase(std::get<0>(colours[i]));
        }
    }
    ColourTogether(colours, small);
}

// Works in three steps: make and lock the textures, colour bands of rows on the painting threads,
// then unlock or upload and record the textures. The jobs point into `colours` and into rasters_,
// so neither may lose those elements until the last step is over.
void PictureCache::ColourTogether(const std::vector<Coloured>& colours,
                                  const std::vector<std::size_t>& which) {
    // Textures are made and locked here (SDL wants its thread); their pixels are coloured on
    // the painting threads, a band of rows at a time.
    struct Job {
        const Coloured* key = nullptr;
        const DrawnPicture* drawn = nullptr;
        SDL_Texture* texture = nullptr;
        std::uint8_t* pixels = nullptr;
        int pitch = 0;
        std::vector<std::uint8_t> buffer;  // when the texture cannot be locked
        ColorRgba tint;
        // Atomic because several threads may colour bands of the same picture. It is only ever set
        // to true, so the order in which bands finish does not matter.
        std::atomic<bool> translucent{false};
    };
    // Sized once and never grown: a Job holds an atomic and cannot be moved. Jobs skipped below
    // keep a null texture, by which the last loop knows them.
    std::vector<Job> jobs(which.size());
    std::vector<std::pair<std::size_t, int>> bands;  // job, first row
    for (std::size_t j = 0; j < which.size(); ++j) {
        const Coloured& key = colours[which[j]];
        const auto& [shape, tint] = key;
        const auto raster = rasters_.find(shape);
        // The raster can be missing when Prepare found just one shape to paint, in several tints:
        // it leaves that painting to the first Get.
        if (textures_.contains(key) || raster == rasters_.end() ||
            raster->second.picture.body.IsEmpty()) {
            continue;  // made already, or left to Colour, which paints it
        }
        const DrawnPicture& drawn = raster->second.picture;
        const int width = drawn.body.width;
        const int height = drawn.body.height;
        SDL_Texture* texture = NewTexture(width, height);
        if (texture == nullptr) {
            continue;
        }
        Job& job = jobs[j];
        job.key = &key;
        job.drawn = &drawn;
        job.texture = texture;
        // The tint's colour bytes are all that colouring reads of it.
        job.tint = ColorRgba{((tint >> 16) & 255) / 255.0f, ((tint >> 8) & 255) / 255.0f,
                             (tint & 255) / 255.0f, 1.0f};
        void* locked = nullptr;
        if (lockPixels_ && SDL_LockTexture(texture, nullptr, &locked, &job.pitch) == 0) {
            job.pixels = static_cast<std::uint8_t*>(locked);
        } else {
            job.buffer.resize(static_cast<std::size_t>(width) * height * 4);
            job.pixels = job.buffer.data();
            job.pitch = width * 4;
        }
        // A height of 150 gives bands starting at rows 0, 64 and 128; the last one is cut at 150
        // when it is coloured.
        for (int row = 0; row < height; row += kTintRows) {
            bands.emplace_back(j, row);
        }
    }
    std::atomic<std::size_t> next{0};
    PictureRaster::RunOnPainters([&] {
        for (std::size_t k = next++; k < bands.size(); k = next++) {
            Job& job = jobs[bands[k].first];
            const int first = bands[k].second;
            const int end = std::min(first + kTintRows, job.drawn->body.height);
            if (!TintInto(*job.drawn, job.tint, job.pixels, job.pitch, first, end)) {
                job.translucent = true;
            }
        }
    });
    for (Job& job : jobs) {
        if (job.texture == nullptr) {
            continue;
        }
        // A size is at least 1 × 1, so a buffer in use is never empty, and an empty one means the
        // texture was locked.
        if (job.buffer.empty()) {
            SDL_UnlockTexture(job.texture);
        } else {
            SDL_UpdateTexture(job.texture, nullptr, job.buffer.data(), job.pitch);
        }
        Texture& entry = textures_[*job.key];
        entry.lastUsed = frame_;
        // The counter is raised before use, so ids start at 1 and 0 stays the mark of a picture
        // without a texture.
        entry.picture = {job.texture, ++made_, !job.translucent};
        const Shape& shape = std::get<0>(*job.key);
        if (auto raster = rasters_.find(shape); raster != rasters_.end()) {
            raster->second.lastUsed = frame_;
        }
    }
}

// BGRA32 names the byte order in memory, whatever the machine's endianness, and must match the
// order TintInto writes. SDL can lock only streaming textures, so the access mode follows
// lockPixels_.
SDL_Texture* PictureCache::NewTexture(int width, int height) const {
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32,
                             lockPixels_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                             width, height);
}

// Returns the kept texture or makes one now, on the calling thread. The entry is created before
// the texture, so a failure is remembered too: later calls get a null texture without a new
// attempt, until Sweep drops the entry.
PictureTexture PictureCache::Colour(const Shape& shape, ColorRgba tint) {
    const Coloured key{shape, TintBytes(tint)};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        // Its raster stays as long as its textures are used.
        if (auto raster = rasters_.find(shape); raster != rasters_.end()) {
            raster->second.lastUsed = frame_;
        }
        return it->second.picture;
    }
    const DrawnPicture& drawn = Draw(shape);
    Texture& entry = textures_[key];
    entry.lastUsed = frame_;
    if (drawn.body.IsEmpty()) {
        return entry.picture;
    }
    // Copied because `drawn` refers into the raster, which may be erased below.
    const int width = drawn.body.width;
    const int height = drawn.body.height;
    SDL_Texture* texture = NewTexture(width, height);
    if (texture == nullptr) {
        return entry.picture;
    }
    bool opaque = true;
    void* locked = nullptr;
    int pitch = 0;
    if (lockPixels_ && SDL_LockTexture(texture, nullptr, &locked, &pitch) == 0) {
        opaque = TintInto(drawn, tint, static_cast<std::uint8_t*>(locked), pitch);
        SDL_UnlockTexture(texture);
    } else {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        opaque = TintInto(drawn, tint, pixels.data(), width * 4);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    }
    entry.picture = {texture, ++made_, opaque};
    // A large picture is not kept beside its texture: it is painted again in the rare case
    // that another colour of it is asked for (a theme change), instead of holding megabytes.
    if (IsLarge(width, height)) {
        // From here on `drawn` is dangling; only the entry in textures_ may still be used.
        rasters_.erase(shape);
    }
    return entry.picture;
}

// Frames are counted in calls of this method, so it belongs once in each frame, when the textures
// handed out are no longer needed. With kKeptFrames at 120, something last used in frame 10 is
// kept in frame 130 and freed in frame 131.
void PictureCache::Sweep() {
    ++frame_;
    paintedAhead_.clear();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeptFrames) {
            if (it->second.picture.texture != nullptr) {
                SDL_DestroyTexture(it->second.picture.texture);
            }
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(rasters_,
                  [&](const auto& entry) { return frame_ - entry.second.lastUsed > kKeptFrames; });
}

}  // namespace sevenfold
