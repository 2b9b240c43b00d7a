/*
 * Ties the names used in screen descriptions to the members of the leaderboard screen. Most names
 * fill a member directly; the three rename panels and the row template go through setters, because
 * their values land in a list slot or need a lookup first.
 */
#include "online/LeaderboardComponents.hpp"

#include "online/LevelCompleted.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Log.hpp"
#include "platform/Resources.hpp"

namespace sevenfold {
namespace {

// The index is captured by value because the setter is called after this function has returned. It
// is not range-checked, so it must stay below 3, the size the screen gives its panel list.
std::function<void(LevelCompleted&, WeakRef<Element>)> Panel(std::size_t index) {
    return [index](LevelCompleted& screen, WeakRef<Element> panel) {
        screen.panels[index] = std::move(panel);
    };
}

}  // namespace

void LeaderboardComponents::Register(ComponentRegistry& registry) {
    // Need::Optional marks the two buttons a description may leave out; Awake wires them only when
    // they are present.
    registry.Register<LevelCompleted>("LevelCompleted")
        .Field("leaderboardPanel", &LevelCompleted::leaderboardPanel)
        .Field("rowParent", &LevelCompleted::rowParent)
        .Field("changeNameButton", &LevelCompleted::changeNameButton)
        .Field("changeExitNameButton", &LevelCompleted::changeExitNameButton)
        .Field("changeNameUpdateButton", &LevelCompleted::changeNameUpdateButton)
        .Field("refleshButton", &LevelCompleted::refleshButton)
        .Setter<WeakRef<Element>>("changeNamePanel", Panel(0))
        .Setter<WeakRef<Element>>("changeNameTitle", Panel(1))
        .Setter<WeakRef<Element>>("changeNameShade", Panel(2))
        .Field("loadingServerPanel", &LevelCompleted::loadingServerPanel)
        .Field("noConnectedPanel", &LevelCompleted::noConnectedPanel)
        .Field("errorText", &LevelCompleted::errorText)
        .Field("errorPanel", &LevelCompleted::errorPanel)
        .Field("inputFieldText", &LevelCompleted::inputFieldText)
        .Setter<std::string>("rowTemplate",
                             [](LevelCompleted& screen, std::string name) {
                                 screen.rowTemplate = Resources::LoadTemplate<Component>(name);
                                 // An unknown template name is logged and the screen keeps an
                                 // empty template.
                                 if (!screen.rowTemplate) {
                                     Log::Error("LevelCompleted: no row template \"" + name + "\"");
                                 }
                             })
        .Field("retryButton", &LevelCompleted::retryButton, Need::Optional)
        .Field("changeNameCloseButton", &LevelCompleted::changeNameCloseButton, Need::Optional);
}

}  // namespace sevenfold
