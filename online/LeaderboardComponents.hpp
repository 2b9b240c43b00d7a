#pragma once

namespace sevenfold {

class ComponentRegistry;

// Registers the leaderboard screen's component for screen descriptions:
//   "LevelCompleted"  leaderboardPanel, rowParent, refleshButton, loadingServerPanel,
//                     noConnectedPanel, errorPanel (elements); changeNamePanel,
//                     changeNameTitle, changeNameShade (elements: panels 0, 1, 2);
//                     changeNameButton, changeExitNameButton, changeNameUpdateButton (buttons);
//                     errorText (a Text); inputFieldText (an InputField); rowTemplate (the name
//                     of a described template: one row with three texts); retryButton,
//                     changeNameCloseButton (buttons, optional)
struct LeaderboardComponents {
    static void Register(ComponentRegistry& registry);
};

}  // namespace sevenfold
