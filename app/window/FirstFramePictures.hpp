#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/backends/PictureCache.hpp"

namespace sevenfold {

// The pictures a start's first frame needs, painted while the window and the game are still
// being made instead of after.
//
// What the last start's first frame painted is kept in a small list in the player's cache
// folder; a start reads it and paints those pictures at once on a thread of its own (and the
// painting threads), so that the first draw only colours them. The list is a guess: a
// picture it names that the frame does not use is dropped after that frame, one the frame
// needs that it lacks is painted then as before, and a list that does not match what the
// frame asked for is written anew for the next start. The pixels are the same either way.
//
// A missing, unreadable or malformed list paints nothing; sizes are kept within the picture
// cache's limits, and the list is read to at most kMostPictures entries of kMostPixels in all
// (twice a full-screen picture on a 4K display), so that no list makes a start paint more.
class FirstFramePictures {
public:
    static constexpr std::size_t kMostPictures = 256;
    static constexpr std::size_t kMostPixels = 2 * 3840 * 2160;

    // Starts painting what the list at `list` names (nothing without a list).
    explicit FirstFramePictures(std::optional<std::filesystem::path> list);
    // Waits for the painting, if it still runs.
    ~FirstFramePictures();
    FirstFramePictures(const FirstFramePictures&) = delete;
    FirstFramePictures& operator=(const FirstFramePictures&) = delete;

    // The pictures painted, once the painting is done (waits for it); later calls: none.
    std::vector<PictureCache::Painted> Take();
    // Keeps what the first frame asked for as the next start's list, when it differs from the
    // one read. Returns false with a log line when the list cannot be written.
    bool Remember(const std::vector<PictureRequest>& asked) const;

    // The list in the player's cache folder ($XDG_CACHE_HOME or ~/.cache), or nothing when
    // neither is set.
    static std::optional<std::filesystem::path> DefaultList();
    // The requests a list names: those of its lines that are well formed, in order.
    static std::vector<PictureRequest> Parse(const std::string& text);
    static std::string Format(const std::vector<PictureRequest>& requests);

private:
    std::optional<std::filesystem::path> list_;
    std::vector<PictureRequest> read_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PictureCache::Painted> painted_;
    bool done_ = false;
    bool taken_ = false;
    std::thread painter_;
};

}  // namespace sevenfold
