#include "app/backends/PictureRaster.hpp"

#include <algorithm>
#include <map>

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

}  // namespace

std::optional<DrawnPicture> PictureRaster::Draw(std::string_view name, int width, int height) {
    const PictureRecipe* recipe = Find(name);
    if (recipe == nullptr) {
        return std::nullopt;
    }
    PictureCanvas canvas(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
    (*recipe)(canvas);
    if (canvas.body.IsBlank()) {
        // A picture always has a body, even if this size left nothing of it.
        canvas.body.Erase([](Float2) { return 1.0f; });
    }
    return DrawnPicture{canvas.body.Finish(), canvas.light.Finish()};
}

RgbaImage PictureRaster::DrawRounded(int width, int height, float radius) {
    SdfPainter painter(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
    const float unit = painter.PixelsPerUnit();
    const Float2 half = painter.Half();
    painter.Paint(1, [=](Float2 p) { return sdf::Box(p, half, std::max(radius, 0.0f) / unit); });
    return painter.Finish();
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
