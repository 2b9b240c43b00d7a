/*
 * Keeps the player's progress in memory and writes it through to the key-value store. The progress
 * record is loaded as a whole on first use, and its setters write it as a whole again before they
 * announce the change. Game states are separate records, read one at a time when asked for and
 * then shared from gameStates. Both kinds go through KeepReplaced when a stored value cannot be
 * read in full, because the next save under that key would overwrite it.
 */
#include "progress/UserProgress.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/Json.hpp"
#include "platform/Log.hpp"
#include "platform/Saturating.hpp"
#include "platform/Services.hpp"
#include "platform/StoredText.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// A function-local static is built at the first call, so no order of initialisation between files
// matters. Current() fills the slot and ResetForTests() empties it.
std::unique_ptr<UserProgress>& Slot() {
    static std::unique_ptr<UserProgress> instance;
    return instance;
}

constexpr std::string_view kWhat = StoreKeys::UserProgress;

// Each entry an object {"item", "value"}; one entry of another kind drops the whole list. A
// negative count reads as 0.
void ReadPurchaseProgress(const json::Json& object,
                          std::vector<UserProgress::PurchaseProgress>& field,
                          std::vector<std::string>& problems) {
    const auto it = object.find("purchaseInProgress");
    if (it == object.end()) {
        return;
    }
    const bool allObjects =
        it->is_array() && std::all_of(it->begin(), it->end(),
                                      [](const json::Json& entry) { return entry.is_object(); });
    if (!allObjects) {
        problems.push_back(
            "\"purchaseInProgress\" is not an array of objects; read as its initial value");
        return;
    }
    std::vector<UserProgress::PurchaseProgress> entries;
    for (const json::Json& entry : *it) {
        UserProgress::PurchaseProgress progress;
        // Problems are gathered per entry first, because each line is prefixed with the item's
        // name, which is known only after "item" was read.
        std::vector<std::string> entryProblems;
        json::Read(entry, "item", progress.item, entryProblems);
        json::Read(entry, "value", progress.value, entryProblems);
        if (progress.value < 0) {
            entryProblems.push_back("\"value\" is below 0; read as 0");
            progress.value = 0;
        }
        for (const std::string& problem : entryProblems) {
            problems.push_back("purchaseInProgress entry \"" + progress.item + "\": " + problem);
        }
        entries.push_back(std::move(progress));
    }
    field = std::move(entries);
}

// A key holding an integer where a record's text belongs answers only GetInt.
bool HoldsInteger(const KeyValueStore& store, std::string_view key) {
    // For a key without text GetString hands back the caller's default, so two different defaults
    // give two different answers. A stored text gives the same answer twice, even when that text
    // is "a".
    return store.HasKey(key) && store.GetString(key, "a") != store.GetString(key, "b");
}

constexpr std::string_view kIntegerNotText = "stored value is an integer, not a text";

std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        text += (text.empty() ? "" : "; ") + problem;
    }
    return text;
}

}  // namespace

UserProgress& UserProgress::Current() {
    std::unique_ptr<UserProgress>& instance = Slot();
    if (!instance) {
        // The slot is still empty while Load() runs, so nothing called from there may use
        // Current(): it would start loading again.
        instance = Load();
    }
    return *instance;
}

void UserProgress::ResetForTests() {
    Slot().reset();
}

std::unique_ptr<UserProgress> UserProgress::Load() {
    const KeyValueStore& store = Services::Store();
    const std::string text = store.GetString(StoreKeys::UserProgress, "{}");
    Log::Info("UserProgress : " + StoredTextPrefix(text, 400));
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<UserProgress> progress(new UserProgress());
    progress->Read(text);
    // For an integer GetString gave the default "{}", which Read accepts without a problem, so
    // this case needs a check of its own.
    if (HoldsInteger(store, StoreKeys::UserProgress)) {
        progress->KeepReplaced(StoreKeys::UserProgress, kWhat,
                               std::string(kIntegerNotText) + "; using defaults");
    }
    return progress;
}

void UserProgress::Read(std::string_view text) {
    std::vector<std::string> problems;
    // The size is tested first, so a text above the limit never reaches the parser.
    if (text.size() > kMaxStoredTextBytes) {
        problems.push_back("stored text is larger than " + std::to_string(kMaxStoredTextBytes) +
                           " bytes; using defaults");
    } else if (const json::Json object =
                   json::Json::parse(text.begin(), text.end(), nullptr, false);
               object.is_discarded()) {
        problems.push_back("stored text is not valid JSON; using defaults");
    } else if (!object.is_object()) {
        problems.push_back("stored text is not a JSON object; using defaults");
    } else {
        json::Read(object, "coins", coins, problems);
        if (coins < 0) {
            problems.push_back("\"coins\" is " + std::to_string(coins) + ", below 0; read as 0");
            coins = 0;
        }
        json::Read(object, "purchasedItems", purchasedItems, problems);
        ReadPurchaseProgress(object, purchaseInProgress, problems);
        json::Read(object, "currentGameId", currentGameId, problems);
    }
    if (!problems.empty()) {
        // All problems go into one call, because KeepReplaced reports a key once in a run and
        // would drop a second report.
        KeepReplaced(StoreKeys::UserProgress, kWhat, Joined(problems));
    }
}

std::string UserProgress::ToJson() const {
    // A default-constructed value would be written as null; starting from an array makes an empty
    // list come out as [], which ReadPurchaseProgress accepts.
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
    // The store already holds the change when subscribers run. A subscriber that calls a setter
    // causes a further save and announcement inside this one.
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
    // This may read the game from the store and register it, which is why the getter is not const.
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
    // Two records are written: the theme lives in the game's own record, and the progress record
    // follows as part of the announcement.
    SaveGameState(currentGameId);
    SaveAndAnnounce();
}

bool UserProgress::IsItemPurchased(std::string_view item) const {
    return std::find(purchasedItems.begin(), purchasedItems.end(), item) != purchasedItems.end();
}

void UserProgress::OnItemPurchased(std::string_view item) {
    // A stock at the largest count stays there; the purchase is still saved and announced.
    if (GetItemsPurchasedCount(item) < kSaturatedCount) {
        purchasedItems.emplace_back(item);
    }
    SaveAndAnnounce();
}

int UserProgress::GetItemsPurchasedCount(std::string_view item) const {
    const auto count = std::count(purchasedItems.begin(), purchasedItems.end(), item);
    // Limited while still a ptrdiff_t, since a larger count might not fit the int it is cast to.
    return static_cast<int>(std::min<std::ptrdiff_t>(count, kSaturatedCount));
}

void UserProgress::RemoveItemPurchase(std::string_view item) {
    // The first match is the oldest unit; the remaining entries keep their purchase order.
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
    // Every entry of the item goes, including duplicates from a stored list.
    // GetItemPurchaseProgress answers with the first match, so an older entry left in place would
    // hide the new value.
    std::erase_if(purchaseInProgress, [item](const PurchaseProgress& p) { return p.item == item; });
    // Counts of watched advertisements are never negative.
    purchaseInProgress.push_back({std::string(item), std::max(value, 0)});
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
        // A missing game is not remembered, so a later call asks the store again until a state is
        // registered.
        return nullptr;
    }
    const std::string what = "Saved game \"" + std::string(id) + "\"";
    // Tested before the text is read, because GetString would answer with its default for an
    // integer.
    if (HoldsInteger(store, id)) {
        KeepReplaced(id, what, std::string(kIntegerNotText) + "; a new game starts");
        return nullptr;
    }
    const std::string text = store.GetString(id);
    if (text.size() > kMaxStoredTextBytes) {
        KeepReplaced(id, what,
                     "stored text is larger than " + std::to_string(kMaxStoredTextBytes) +
                         " bytes; a new game starts");
        return nullptr;
    }
    std::vector<std::string> problems;
    std::shared_ptr<GameState> state = GameState::Read(text, problems);
    if (!state) {
        KeepReplaced(id, what, Joined(problems) + "; a new game starts");
        return nullptr;
    }
    // The state is usable but holds defaults in places. The stored text is copied now, as the next
    // SaveGameState would write those defaults over it.
    if (!problems.empty()) {
        KeepReplaced(id, what, Joined(problems));
    }
    // From here on callers share this object, so a change made through one pointer is what
    // SaveGameState writes.
    gameStates.emplace(std::string(id), state);
    return state;
}

void UserProgress::SetGameState(std::string_view id, std::shared_ptr<GameState> state) {
    // The assert stops a debug build; with NDEBUG defined the check below logs the call and leaves
    // an earlier registration in place.
    assert(state && "register a state, not nothing");
    if (!state) {
        Log::Error("UserProgress: no state given for \"" + std::string(id) + "\"; ignored");
        return;
    }
    // Holders of an earlier state keep it alive through their pointers, but SaveGameState writes
    // the new one from now on.
    gameStates.insert_or_assign(std::string(id), std::move(state));
}

void UserProgress::KeepReplacedGameState(std::string_view id, std::string_view reason) {
    KeepReplaced(id, "Saved game \"" + std::string(id) + "\"", reason);
}

// Copies the stored value in its own type, text or integer, so it must run before anything new is
// written under the key. The first call for a key wins: after a save, a second copy would put the
// replacement over the value the backup is there to keep.
void UserProgress::KeepReplaced(std::string_view key, std::string_view what,
                                std::string_view reason) {
    KeyValueStore& store = Services::Store();
    // A key the store does not hold is left out of replacedKeys, so a later call can still back it
    // up once it exists.
    if (replacedKeys.contains(key) || !store.HasKey(key)) {
        return;
    }
    replacedKeys.emplace(key);
    const std::string backup = BackupKeyOf(key);
    std::string shown;
    if (!HoldsInteger(store, key)) {
        const std::string text = store.GetString(key);
        store.SetString(backup, text);
        shown = StoredTextPrefix(text);
    } else {
        store.SetInt(backup, store.GetInt(key));
        shown = "the integer " + std::to_string(store.GetInt(key));
    }
    Log::Warning(std::string(what) + ": " + std::string(reason) +
                 "; the stored value is kept under \"" + backup + "\": " + shown);
}

void UserProgress::SaveGameState(std::string_view id) {
    if (const auto it = gameStates.find(id); it != gameStates.end()) {
        Services::Store().SetString(id, it->second->ToJson());
    }
}

}  // namespace sevenfold
