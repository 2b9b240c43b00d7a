#pragma once

namespace sevenfold {

// The board's effect templates, registered with Resources under the paths the board loads:
// - "CoinVFX": a "Coin" picture that pops up and rises while it fades (Animations/CoinVFX);
//   the board places it on the brick that earned the coin and removes it after 1.5 s.
// - "DestroyVFX": an "Explosion" picture with its pivot at its centre that bursts and fades
//   (Animations/DestroyVFX); the board sizes it over the 3 × 3 block and removes it after 1 s.
// Register them once at start, after the content root is set; registering again replaces them.
class EffectTemplates {
public:
    static constexpr const char* kCoinPath = "CoinVFX";
    static constexpr const char* kDestroyPath = "DestroyVFX";

    static void Register();
};

}  // namespace sevenfold
