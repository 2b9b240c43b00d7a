#pragma once

#include "sound/PlaySfx.hpp"

namespace sevenfold {

struct ThemePreset;

// The theme-dependent sound: a PlaySfx whose clip is the current theme's diceSound. From its
// Start on it follows every theme change (changing the clip, never playing it) until it is
// destroyed. Its first enabling comes before its Start, so a play on awake then still uses the
// clip the emitter was given.
class Set_Sounds1 : public PlaySfx {
public:
    void UpdateSound(const ThemePreset& theme);

protected:
    void Start() override;
};

}  // namespace sevenfold
