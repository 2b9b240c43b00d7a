#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/ContentCheck.hpp"

namespace sevenfold {

// Checks an animator controller file (AnimatorController's content form) whole, so that no
// clip can hand the animator a pose it cannot use:
// - "clips" (required, 1 to 256): each with a unique "name" (required), "duration" (expected,
//   0 to 60 s; above 0 for a looping clip), "loop" and "next" (optional; next names a clip),
//   "tracks" (optional, up to 64);
// - a track: "property" (required: "position", "scale" or "alpha"), "path" (optional text),
//   "keys" (required, 1 to 256), each [time, values...] with as many values as the property
//   has (alpha 1, position 2 or 3, scale 3), times ascending from 0 to the clip's duration,
//   alpha 0 to 1, positions and scales finite and within ±10000;
// - "default" (expected) and every transition's "from" (optional) and "to" (required) name a
//   clip; every transition has a "trigger" (required);
// - each of `triggers`, the triggers the game sets on this animator, starts some transition.
void CheckAnimatorController(const json::Json& data,
                             std::initializer_list<std::string_view> triggers, ContentCheck& check);

}  // namespace sevenfold
