#include "progress/UserProgress.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/Services.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

std::unique_ptr<UserProgress>& Slot() {
    static std::unique_ptr<UserProgress> instance;
    return instance;
}

constexpr std::string_view kWhat = StoreKeys::UserProgress;
constexpr std::string_view kWhatEntry = "UserProgress purchaseInProgress";

// Each entry an object {"item", "value"}; one entry of another kind drops the whole list.
void ReadPurchaseProgress(const json::Json& object,
                          std::vector<UserProgress::PurchaseProgress>& field) {
    const auto it = object.find("purchaseInProgress");
    if (it == object.end()) {
        return;
    }
    const bool allObjects =
        it->is_array() && std::all_of(it->begin(), it->end(),
                                      [](const json::Json& entry) { return entry.is_object(); });
    if (!allObjects) {
        Log::Warning(
            std::string(kWhat) +
            ": key \"purchaseInProgress\" is not an array of objects; keeping the default");
        return;
    }
    std::vector<UserProgress::PurchaseProgress> entries;
    for (const json::Json& entry : *it) {
        UserProgress::PurchaseProgress progress;
        json::Read(entry, "item", progress.item, kWhatEntry);
        json::Read(entry, "value", progress.value, kWhatEntry);
        entries.push_back(std::move(progress));
    }
    field = std::move(entries);
}

}  // namespace

UserProgress& UserProgress::Current() {
    std::unique_ptr<UserProgress>& instance = Slot();
    if (!instance) {
        instance = Load();
    }
    return *instance;
}

void UserProgress::ResetForTests() {
    Slot().reset();
}

std::unique_ptr<UserProgress> UserProgress::Load() {
    const std::string text = Services::Store().GetString(StoreKeys::UserProgress, "{}");
    Log::Info("UserProgress : " + text);
    std::unique_ptr<UserProgress> progress(new UserProgress());
    progress->Read(text);
    return progress;
}

void UserProgress::Read(std::string_view text) {
    const std::optional<json::Json> object = json::Parse(text, kWhat);
    if (!object) {
        return;
    }
    if (!object->is_object()) {
        Log::Warning(std::string(kWhat) + ": stored text is not a JSON object; using defaults");
        return;
    }
    json::Read(*object, "coins", coins, kWhat);
    json::Read(*object, "purchasedItems", purchasedItems, kWhat);
    ReadPurchaseProgress(*object, purchaseInProgress);
    json::Read(*object, "currentGameId", currentGameId, kWhat);
}

std::string UserProgress::ToJson() const {
    json::Json progress = json::Json::array();
    for (const PurchaseProgress& entry : purchaseInProgress) {
        json::Json object;
        object["item"] = entry.item;
        object["value"] = entry.value;
        progress.push_back(std::move(object));
    }
    json::Json object;
    object["coins"] = coins;
    object["purchasedItems"] = purchasedItems;
    object["purchaseInProgress"] = std::move(progress);
    object["currentGameId"] = currentGameId;
    return json::Write(object);
}

void UserProgress::Save() {
    Services::Store().SetString(StoreKeys::UserProgress, ToJson());
}

void UserProgress::SaveAndAnnounce() {
    Save();
    ProgressUpdate.Raise();
}

void UserProgress::SetCoins(int value) {
    coins = value;
    SaveAndAnnounce();
}

void UserProgress::SetCurrentGameId(std::string value) {
    currentGameId = std::move(value);
    SaveAndAnnounce();
}

std::optional<std::string> UserProgress::CurrentThemeId() {
    const std::shared_ptr<GameState> state = GetGameState(currentGameId);
    return state ? state->ThemeId() : std::nullopt;
}

void UserProgress::SetCurrentThemeId(std::optional<std::string> value) {
    const std::shared_ptr<GameState> state = GetGameState(currentGameId);
    if (!state) {
        return;
    }
    // The state is the registered one, so changing it in place is all registering takes.
    state->SetThemeId(std::move(value));
    SaveGameState(currentGameId);
    SaveAndAnnounce();
}

bool UserProgress::IsItemPurchased(std::string_view item) const {
    return std::find(purchasedItems.begin(), purchasedItems.end(), item) != purchasedItems.end();
}

void UserProgress::OnItemPurchased(std::string_view item) {
    purchasedItems.emplace_back(item);
    SaveAndAnnounce();
}

int UserProgress::GetItemsPurchasedCount(std::string_view item) const {
    return static_cast<int>(std::count(purchasedItems.begin(), purchasedItems.end(), item));
}

void UserProgress::RemoveItemPurchase(std::string_view item) {
    const auto it = std::find(purchasedItems.begin(), purchasedItems.end(), item);
    if (it != purchasedItems.end()) {
        purchasedItems.erase(it);
    }
}

void UserProgress::RemoveAllItemPurchase(std::string_view item) {
    std::erase(purchasedItems, item);
}

int UserProgress::GetItemPurchaseProgress(std::string_view item) const {
    const auto it = std::find_if(purchaseInProgress.begin(), purchaseInProgress.end(),
                                 [item](const PurchaseProgress& p) { return p.item == item; });
    return it == purchaseInProgress.end() ? 0 : it->value;
}

void UserProgress::SetItemPurchaseProgress(std::string_view item, int value) {
    std::erase_if(purchaseInProgress, [item](const PurchaseProgress& p) { return p.item == item; });
    purchaseInProgress.push_back({std::string(item), value});
    SaveAndAnnounce();
}

std::shared_ptr<GameState> UserProgress::GetGameState(std::string_view id) {
    if (id.empty()) {
        return nullptr;
    }
    if (const auto it = gameStates.find(id); it != gameStates.end()) {
        return it->second;
    }
    KeyValueStore& store = Services::Store();
    if (!store.HasKey(id)) {
        return nullptr;
    }
    std::shared_ptr<GameState> state =
        GameState::FromJson(store.GetString(id), "Saved game \"" + std::string(id) + "\"");
    if (state) {
        gameStates.emplace(std::string(id), state);
    }
    return state;
}

void UserProgress::SetGameState(std::string_view id, std::shared_ptr<GameState> state) {
    assert(state && "register a state, not nothing");
    if (!state) {
        Log::Error("UserProgress: no state given for \"" + std::string(id) + "\"; ignored");
        return;
    }
    gameStates.insert_or_assign(std::string(id), std::move(state));
}

void UserProgress::SaveGameState(std::string_view id) {
    if (const auto it = gameStates.find(id); it != gameStates.end()) {
        Services::Store().SetString(id, it->second->ToJson());
    }
}

}  // namespace sevenfold
