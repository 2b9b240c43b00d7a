#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/backends/SdfPainter.hpp"

namespace sevenfold {

// Where a picture is painted: its body, tinted by the image's colour, and a light layer added
// on top untinted (stars on a night sky: multiplying by a dark colour could never brighten
// them). Most pictures leave the light layer blank.
struct PictureCanvas {
    SdfPainter body;
    SdfPainter light;

    PictureCanvas(int width, int height) : body(width, height), light(width, height) {}
    // Only rows firstRow … firstRow + rows − 1 of the picture (see SdfPainter).
    PictureCanvas(int width, int height, int firstRow, int rows)
        : body(width, height, firstRow, rows), light(width, height, firstRow, rows) {}
};

// A recipe paints the same picture whatever band of rows its canvas holds (no state of its
// own from call to call), and may run on several threads at once.
using PictureRecipe = std::function<void(PictureCanvas&)>;
// Picture names with their recipes, in the order PictureRaster lists them.
using PictureBook = std::vector<std::pair<std::string, PictureRecipe>>;

// Each adds one family of pictures (see PictureRaster for the names).
void AddBodyPictures(PictureBook& book);
void AddIconPictures(PictureBook& book);
void AddNumberPictures(PictureBook& book);
void AddBackgroundPictures(PictureBook& book);

}  // namespace sevenfold
