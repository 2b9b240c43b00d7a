#pragma once

namespace sevenfold {

// How a brick's number is drawn. Stored in content as its number.
enum class LabelType : int {
    Text = 0,    // decimal digits in a text label
    Sprite = 1,  // a picture from the theme's sprite collection, one per colour index
};

}  // namespace sevenfold
