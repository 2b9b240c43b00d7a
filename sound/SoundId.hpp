#pragma once

#include <array>
#include <string_view>

namespace sevenfold {

// The board events that play a sound effect. Stored in content as its number.
enum class SoundId : int {
    Click = 0,       // the next-brick piece is tapped
    Landing = 1,     // a dragged piece lands on the board
    Merging = 2,     // a merge step joins bricks
    Destroying = 3,  // a booster removes a brick
};

inline constexpr std::array<SoundId, 4> kSoundIds = {SoundId::Click, SoundId::Landing,
                                                     SoundId::Merging, SoundId::Destroying};

constexpr std::string_view SoundIdName(SoundId id) {
    switch (id) {
        case SoundId::Click:
            return "Click";
        case SoundId::Landing:
            return "Landing";
        case SoundId::Merging:
            return "Merging";
        case SoundId::Destroying:
            return "Destroying";
    }
    return "Unknown";
}

}  // namespace sevenfold
