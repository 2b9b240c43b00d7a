#include "app/backends/PictureRaster.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "app/backends/PictureBook.hpp"

namespace sevenfold {
namespace {

constexpr int kMaxSide = 4096;

const PictureBook& Book() {
    static const PictureBook book = [] {
        PictureBook all;
        AddBodyPictures(all);
        AddNumberPictures(all);
        AddBackgroundPictures(all);
        AddIconPictures(all);
        return all;
    }();
    return book;
}

const PictureRecipe* Find(std::string_view name) {
    static const std::map<std::string_view, const PictureRecipe*> index = [] {
        std::map<std::string_view, const PictureRecipe*> byName;
        for (const auto& [known, recipe] : Book()) {
            byName.emplace(known, &recipe);
        }
        return byName;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Pixels of a band of rows painted at a time: a large picture is painted band by band on
// several threads, each band in little memory (a painter holds 16 bytes a pixel).
constexpr int kBandPixels = 4096;
constexpr unsigned kMostWorkers = 7;

// Threads that paint bands beside the caller, started on first use and kept for the run (a
// sleeping thread costs nothing; starting threads for every picture would).
class BandWorkers {
public:
    static BandWorkers& Shared() {
        static BandWorkers workers;
        return workers;
    }

    // Runs `work` on the calling thread and on every worker at once, and returns when all
    // have returned. A second caller meanwhile (another thread painting, or the work itself)
    // runs it alone.
    void RunOnAll(const std::function<void()>& work) {
        bool idle = false;
        if (threads_.empty() || !busy_.compare_exchange_strong(idle, true)) {
            work();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            work_ = &work;
            ++generation_;
            running_ = threads_.size();
        }
        wake_.notify_all();
        work();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return running_ == 0; });
        work_ = nullptr;
        busy_ = false;
    }

private:
    BandWorkers() {
        const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
        for (unsigned i = 1; i < std::min(cores, kMostWorkers + 1); ++i) {
            threads_.emplace_back([this] { Serve(); });
        }
    }
    ~BandWorkers() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    void Serve() {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void()>* work = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) {
                    return;
                }
                seen = generation_;
                work = work_;
            }
            (*work)();
            std::lock_guard lock(mutex_);
            if (--running_ == 0) {
                done_.notify_one();
            }
        }
    }

    // Taken by the caller whose work the workers run; another caller meanwhile (a worker
    // painting a large picture for it, say) runs its work alone.
    std::atomic<bool> busy_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void()>* work_ = nullptr;
    std::uint64_t generation_ = 0;
    std::size_t running_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Memory of a Canvas for a picture of this size: allocated, not yet written.
bool IsCanvasFor(const RgbaImage& memory, int width, int height) {
    return memory.width == width && memory.height == height &&
           memory.bytes.capacity() >= static_cast<std::size_t>(width) * height * 4;
}

// What a painter leaves where it painted nothing: white at no alpha. In `memory` when it is
// a canvas of that size.
RgbaImage Unpainted(int width, int height, RgbaImage memory = {}) {
    RgbaImage image{width, height, {}};
    if (IsCanvasFor(memory, width, height)) {
        image.bytes = std::move(memory.bytes);
    }
    image.bytes.assign(static_cast<std::size_t>(width) * height * 4, 255);
    for (std::size_t i = 3; i < image.bytes.size(); i += 4) {
        image.bytes[i] = 0;
    }
    return image;
}

// The picture a recipe paints at this size; the same pixels as one canvas holding it whole.
// Painted into `memory` when it is a blank canvas of that size (PictureRaster::Canvas).
DrawnPicture Paint(const PictureRecipe& recipe, int width, int height, DrawnPicture memory = {}) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    const int bandRows = std::max(1, kBandPixels / width);
    const int bands = (height + bandRows - 1) / bandRows;
    DrawnPicture drawn{Unpainted(width, height, std::move(memory.body)), {}};
    RgbaImage spareLight = std::move(memory.light);
    std::mutex lightMutex;
    std::atomic<int> next{0};
    const std::function<void()> paintBands = [&] {
        for (int band = next++; band < bands; band = next++) {
            PictureCanvas canvas(width, height, band * bandRows, bandRows);
            recipe(canvas);
            canvas.body.FinishInto(drawn.body);
            if (!canvas.light.IsBlank()) {
                // Most pictures have no light layer: it is made once some band paints one.
                {
                    std::lock_guard lock(lightMutex);
                    if (drawn.light.IsEmpty()) {
                        drawn.light = Unpainted(width, height, std::move(spareLight));
                    }
                }
                canvas.light.FinishInto(drawn.light);
            }
        }
    };
    if (bands > 1) {
        BandWorkers::Shared().RunOnAll(paintBands);
    } else {
        paintBands();
    }
    return drawn;
}

}  // namespace

std::optional<DrawnPicture> PictureRaster::Draw(std::string_view name, int width, int height,
                                                DrawnPicture memory) {
    const PictureRecipe* recipe = Find(name);
    if (recipe == nullptr) {
        return std::nullopt;
    }
    return Paint(*recipe, width, height, std::move(memory));
}

DrawnPicture PictureRaster::Canvas(int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    // Only reserved: the painting thread writes it, so that the pages are first touched there
    // and not on the thread that asks.
    DrawnPicture canvas{{width, height, {}}, {width, height, {}}};
    canvas.body.bytes.reserve(static_cast<std::size_t>(width) * height * 4);
    canvas.light.bytes.reserve(static_cast<std::size_t>(width) * height * 4);
    return canvas;
}

RgbaImage PictureRaster::DrawRounded(int width, int height, float radius, RgbaImage memory) {
    return Paint(
               [radius](PictureCanvas& canvas) {
                   const float unit = canvas.body.PixelsPerUnit();
                   const Float2 half = canvas.body.Half();
                   canvas.body.Paint(1, [=](Float2 p) {
                       return sdf::Box(p, half, std::max(radius, 0.0f) / unit);
                   });
               },
               width, height, {std::move(memory), {}})
        .body;
}

void PictureRaster::RunOnPainters(const std::function<void()>& work) {
    BandWorkers::Shared().RunOnAll(work);
}

bool PictureRaster::IsKnown(std::string_view name) {
    return Find(name) != nullptr;
}

const std::vector<std::string_view>& PictureRaster::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const auto& entry : Book()) {
            list.push_back(entry.first);
        }
        return list;
    }();
    return names;
}

}  // namespace sevenfold
