#include "app/window/FirstFramePictures.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "app/backends/CacheFolder.hpp"
#include "app/backends/PictureRaster.hpp"
#include "platform/Log.hpp"

namespace sevenfold {
namespace {

constexpr std::string_view kHeader = "sevenfold first-frame pictures 1";
// A list is a few dozen short lines; anything longer is not one.
constexpr std::size_t kLongestList = 64 * 1024;

std::string ReadList(const std::filesystem::path& path) {
    // Only a plain file: opening a pipe put there would wait for a writer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text(kLongestList + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text.size() > kLongestList ? std::string() : text;
}

bool ParseInt(std::string_view field, int& value) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

// What a list may name; anything else is painted when drawn, as without a list.
bool IsListable(const PictureRequest& request) {
    return request.width >= 1 && request.height >= 1 &&
           request.width <= PictureCache::kLargestSide &&
           request.height <= PictureCache::kLargestSide && std::isfinite(request.radius) &&
           request.radius >= 0 && request.radius <= PictureCache::kLargestSide &&
           (request.name.empty() || PictureRaster::IsKnown(request.name));
}

// "width height radius name", the name possibly empty (a rounded rectangle).
std::optional<PictureRequest> ParseLine(std::string_view line) {
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        const auto space = line.find(' ');
        if (space == std::string_view::npos) {
            return std::nullopt;
        }
        field = line.substr(0, space);
        line.remove_prefix(space + 1);
    }
    PictureRequest request;
    if (!ParseInt(fields[0], request.width) || !ParseInt(fields[1], request.height)) {
        return std::nullopt;
    }
    // from_chars, unlike strtof, reads the same whatever the locale.
    const std::string_view radius = fields[2];
    const auto [end, error] =
        std::from_chars(radius.data(), radius.data() + radius.size(), request.radius);
    if (error != std::errc() || end != radius.data() + radius.size()) {
        return std::nullopt;
    }
    request.name = std::string(line);
    return IsListable(request) ? std::optional(std::move(request)) : std::nullopt;
}

}  // namespace

FirstFramePictures::FirstFramePictures(std::optional<std::filesystem::path> list)
    : list_(std::move(list)) {
    if (!list_) {
        return;
    }
    read_ = Parse(ReadList(*list_));
    if (!read_.empty()) {
        // The memory of the large pictures is taken here, by the thread that will free them.
        painter_ = std::thread([this, canvases = PictureCache::Canvases(read_)]() mutable {
            PictureCache::PaintAhead(canvases);
            std::lock_guard lock(mutex_);
            painted_ = std::move(canvases);
            done_ = true;
            changed_.notify_all();
        });
    }
}

FirstFramePictures::~FirstFramePictures() {
    if (painter_.joinable()) {
        painter_.join();
    }
}

std::vector<PictureCache::Painted> FirstFramePictures::Take() {
    std::unique_lock lock(mutex_);
    if (!painter_.joinable() || taken_) {
        return {};
    }
    changed_.wait(lock, [this] { return done_; });
    taken_ = true;
    return std::move(painted_);
}

bool FirstFramePictures::Remember(const std::vector<PictureRequest>& asked) const {
    // A first frame that drew nothing (an empty window) says nothing of the next one.
    if (!list_ || asked.empty()) {
        return true;
    }
    const std::string text = Format(asked);
    if (text == Format(read_)) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(list_->parent_path(), error);
    // Written whole and then put in place, so that a start never reads half a list.
    std::filesystem::path partial = *list_;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            Log::Warning("Window: cannot write " + partial.string() +
                         "; the next start paints its first pictures as it draws them");
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    std::filesystem::rename(partial, *list_, error);
    if (error) {
        Log::Warning("Window: cannot write " + list_->string() + " (" + error.message() +
                     "); the next start paints its first pictures as it draws them");
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> FirstFramePictures::DefaultList() {
    const std::optional<std::filesystem::path> cache = GameCacheFolder();
    if (!cache) {
        return std::nullopt;
    }
    return *cache / "first-frame-pictures";
}

std::vector<PictureRequest> FirstFramePictures::Parse(const std::string& text) {
    std::vector<PictureRequest> requests;
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) {
        return requests;
    }
    std::size_t pixels = 0;
    while (requests.size() < kMostPictures && std::getline(lines, line)) {
        auto request = ParseLine(line);
        if (!request) {
            continue;
        }
        const std::size_t size = static_cast<std::size_t>(request->width) * request->height;
        if (pixels + size > kMostPixels) {
            continue;
        }
        pixels += size;
        requests.push_back(std::move(*request));
    }
    return requests;
}

std::string FirstFramePictures::Format(const std::vector<PictureRequest>& requests) {
    std::ostringstream out;
    out << kHeader << '\n';
    std::set<std::string> lines;
    // Within the bounds Parse reads, so that a list read back formats as it was written.
    std::size_t pixels = 0;
    for (const PictureRequest& request : requests) {
        if (lines.size() == kMostPictures || !IsListable(request)) {
            continue;
        }
        char radius[32];
        const auto [end, error] = std::to_chars(radius, radius + sizeof radius, request.radius);
        if (error != std::errc()) {
            continue;
        }
        // One line a shape: the colours it is shown in are made when it is drawn.
        std::string line = std::to_string(request.width) + ' ' + std::to_string(request.height) +
                           ' ' + std::string(radius, end) + ' ' + request.name;
        const std::size_t size = static_cast<std::size_t>(request.width) * request.height;
        if (lines.contains(line) || pixels + size > kMostPixels) {
            continue;
        }
        pixels += size;
        lines.insert(line);
        out << line << '\n';
    }
    return out.str();
}

}  // namespace sevenfold
