/*
 * Keeps booster stock as purchase records in UserProgress and holds only the selected booster and
 * a copy of the current game id itself. That id prefixes each item name, so it is refreshed
 * through the progress subscription. Purchases and uses change the records first and raise their
 * event afterwards, so subscribers that ask for a count see the new stock.
 */
#include "progress/BoostersController.hpp"

#include "platform/Log.hpp"
#include "progress/BoosterPreset.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {
namespace {

std::unique_ptr<BoostersController>& Slot() {
    static std::unique_ptr<BoostersController> instance;
    return instance;
}

}  // namespace

BoostersController& BoostersController::Instance() {
    std::unique_ptr<BoostersController>& instance = Slot();
    if (!instance) {
        // The constructor is private, which std::make_unique could not call.
        instance.reset(new BoostersController());
    }
    return *instance;
}

void BoostersController::ResetForTests() {
    Slot().reset();
}

BoostersController::BoostersController()
    : progressSubscription(
          UserProgress::Current().ProgressUpdate.Scoped([this] { OnProgressUpdate(); })) {
    // The subscription reports only later updates, so the present game id is read here.
    OnProgressUpdate();
}

void BoostersController::OnProgressUpdate() {
    currentGameId = UserProgress::Current().CurrentGameId();
}

std::string BoostersController::ItemName(const BoosterPreset& preset) const {
    // No separator is added: game id "game2" and name "Clear" give "game2Clear".
    return currentGameId + preset.name;
}

bool BoostersController::IsBoosterPurchased(const BoosterPreset& preset) const {
    return UserProgress::Current().IsItemPurchased(ItemName(preset));
}

int BoostersController::GetBoosterPurchaseCount(const BoosterPreset& preset) const {
    return UserProgress::Current().GetItemsPurchasedCount(ItemName(preset));
}

void BoostersController::OnBoosterPurchased(const PresetRef& preset) {
    if (!preset) {
        Log::Error("BoostersController: a purchase of no booster was reported; nothing added");
        return;
    }
    // A CountToBuy of 3 records the same item three times; 0 or less skips the loop.
    for (int i = 0; i < preset->CountToBuy; ++i) {
        UserProgress::Current().OnItemPurchased(ItemName(*preset));
    }
    BoosterPurchased.Raise(preset);
}

void BoostersController::RemoveBoosterPurchase(const BoosterPreset& preset) {
    UserProgress& progress = UserProgress::Current();
    // Built once, so both calls below touch the same item even if the game id changes in between.
    const std::string item = ItemName(preset);
    progress.RemoveItemPurchase(item);
    progress.SetItemPurchaseProgress(item, 0);
}

// A dropped booster costs no unit, and the selection itself is not cleared here in either case.
void BoostersController::OnBoosterProceeded(bool succeed) {
    // Copied: a subscriber may select another booster while the event is raised.
    const PresetRef booster = currentBooster;
    if (succeed) {
        if (booster) {
            RemoveBoosterPurchase(*booster);
        } else {
            Log::Error("BoostersController: a booster was used while none was selected");
        }
    }
    BoosterProceeded.Raise(booster, succeed);
}

}  // namespace sevenfold
