#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/Event.hpp"

namespace sevenfold {

struct BoosterPreset;

// Booster stock, purchases and consumption, all kept in UserProgress under the booster's item
// name: the current game id followed directly by the preset's name, so each game has stock of
// its own. One instance for the run; it follows UserProgress::CurrentGameId through
// ProgressUpdate. Main thread only; both events are raised synchronously inside the operation.
class BoostersController {
public:
    using PresetRef = std::shared_ptr<const BoosterPreset>;

    // The single instance, created on first use (which also loads UserProgress).
    static BoostersController& Instance();
    // Tests only: forgets the instance. Call it together with UserProgress::ResetForTests, so
    // that the next instance follows the new progress record.
    static void ResetForTests();

    BoostersController(const BoostersController&) = delete;
    BoostersController& operator=(const BoostersController&) = delete;

    // The selected booster was used (true) or dropped (false). The preset may be null when the
    // host reported without selecting one.
    Event<const PresetRef&, bool> BoosterProceeded;
    // A batch of that booster was bought (raised after its units were added).
    Event<const PresetRef&> BoosterPurchased;

    // The booster selected last; set by the host when the player selects one.
    const PresetRef& CurrentBooster() const { return currentBooster; }
    void SetCurrentBooster(PresetRef value) { currentBooster = std::move(value); }

    // Copies UserProgress's current game id; runs on every ProgressUpdate.
    void OnProgressUpdate();

    std::string ItemName(const BoosterPreset& preset) const;
    bool IsBoosterPurchased(const BoosterPreset& preset) const;
    int GetBoosterPurchaseCount(const BoosterPreset& preset) const;

    // Adds one batch: CountToBuy units, each saved and announced by UserProgress, then raises
    // BoosterPurchased, also when the batch adds nothing.
    void OnBoosterPurchased(const PresetRef& preset);
    // Consumes one unit when there is one and sets the item's advertisement progress to 0,
    // which saves and announces.
    void RemoveBoosterPurchase(const BoosterPreset& preset);
    // The board used the current booster (succeed) or the selection was dropped; consumes a
    // unit on success, then raises BoosterProceeded with the current booster.
    void OnBoosterProceeded(bool succeed);

private:
    BoostersController();

    PresetRef currentBooster;
    std::string currentGameId;
    Event<>::Subscription progressSubscription;
};

}  // namespace sevenfold
