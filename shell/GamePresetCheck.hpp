#pragma once

#include "platform/ContentCheck.hpp"

namespace sevenfold {

// Checks a game file (GamePreset's content form) whole: "price" (expected; free when
// missing), "gameTemplate" (expected; the default board when missing, see CheckBoardConfig),
// "lastChance" (expected, checked against the board it clears) and "boosters" (expected list
// of up to 8 booster file names; each file is checked on its own by CheckBoosterPreset).
void CheckGamePreset(const json::Json& object, ContentCheck& check);

// Checks the content every board uses, whatever the game: the animator controllers of the
// bricks, the board and the two effects, with the triggers the game sets on them, the sound
// effects and the mixer. One ContentCheck per file is appended to `checks`.
void CheckBoardContent(std::vector<ContentCheck>& checks);

}  // namespace sevenfold
