#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.hpp"
#include "progress/GameState.hpp"

namespace sevenfold {

// The player's progress that survives restarts: coins, purchased items, advertisement progress
// toward items, the current game id, and every game's saved state. One instance for the run.
//
// Stored under StoreKeys::UserProgress as one compact JSON object, keys in this order:
// {"coins":0,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":""}; each game's
// GameState under the game id. Every setter and purchase writes the record at once and then
// raises ProgressUpdate; the removals write nothing (the caller saves afterwards).
//
// Item names are compared exactly (case-sensitive). Purchases form a multiset: one entry per
// unit bought; an item's stock is its number of entries. Main thread only.
class UserProgress {
public:
    // Watched advertisements counted toward one item. Stored as {"item":..,"value":..}.
    struct PurchaseProgress {
        std::string item;
        int value = 0;

        friend bool operator==(const PurchaseProgress&, const PurchaseProgress&) = default;
    };

    // The single instance; the first use in a run loads it from Services::Store(), logging
    // "UserProgress : " and the stored text (cut to a short prefix). Text that is not a JSON
    // object (or an integer stored in its place), keys of the wrong type, and negative coins
    // or advertisement counts load as defaults (0 for the counts); then the stored value is
    // kept under BackupKeyOf("UserProgress") with one warning saying so. Nothing else is
    // written.
    static UserProgress& Current();
    // Tests only: forgets the instance, so that the next Current() loads again from the store
    // installed then. States handed out before stay valid but are no longer the store's.
    static void ResetForTests();

    UserProgress(const UserProgress&) = delete;
    UserProgress& operator=(const UserProgress&) = delete;

    // Raised synchronously after each change by a setter, OnItemPurchased or
    // SetItemPurchaseProgress, once the change is saved. Never by the removals, the game
    // state operations or Save. Subscribers may read and change progress.
    Event<> ProgressUpdate;

    // Writes the record's JSON under StoreKeys::UserProgress.
    void Save();
    std::string ToJson() const;

    int Coins() const { return coins; }
    // Saves and announces even when the value is unchanged. No bound is enforced here: callers
    // add with SaturatingAdd, so the balance stops at the largest int.
    void SetCoins(int value);

    // The game started last; "" before the first.
    const std::string& CurrentGameId() const { return currentGameId; }
    // The purchased items as stored, one entry per purchase, in purchase order.
    const std::vector<std::string>& PurchasedItems() const { return purchasedItems; }
    void SetCurrentGameId(std::string value);

    // The theme chosen for the current game, kept in that game's GameState. Nothing when the
    // current game has no state (or no theme). Setting it without a state does nothing;
    // otherwise it saves the game's state and the record, then announces.
    std::optional<std::string> CurrentThemeId();
    void SetCurrentThemeId(std::optional<std::string> value);

    bool IsItemPurchased(std::string_view item) const;
    // Adds one unit (duplicates allowed), saves, announces.
    void OnItemPurchased(std::string_view item);
    int GetItemsPurchasedCount(std::string_view item) const;
    // Removes one unit when there is one. Does not save or announce.
    void RemoveItemPurchase(std::string_view item);
    // Removes every unit. Does not save or announce.
    void RemoveAllItemPurchase(std::string_view item);

    // 0 when the item has no progress entry.
    int GetItemPurchaseProgress(std::string_view item) const;
    // Replaces the item's entries by one entry at the end of the list, saves, announces.
    void SetItemPurchaseProgress(std::string_view item, int value);

    // The state of a game, shared: every call in the run for the same id returns the same
    // object once it is known. Read from the store under the id at most once; nothing for an
    // empty id or when nothing is stored, in which case the caller registers a fresh state.
    // A stored value that is no record (an integer, text that is not a JSON object, or above
    // kMaxStoredTextBytes) gives nothing too; such a value, and a record read with defaults
    // for some keys, is kept under BackupKeyOf(id) with one warning for the run
    // (KeepReplacedGameState).
    std::shared_ptr<GameState> GetGameState(std::string_view id);
    // Registers a state under an id, replacing an earlier one. Writes nothing.
    void SetGameState(std::string_view id, std::shared_ptr<GameState> state);
    // Writes the registered state's JSON under the id; nothing when none is registered.
    void SaveGameState(std::string_view id);

    // Before a saved game is replaced (it does not fit the board, or part of it was read with
    // defaults): copies the text stored under the id to BackupKeyOf(id) and logs one warning
    // naming the game, `reason`, the backup key and the start of the text. At most once per id
    // in a run; nothing when the store holds no text under the id.
    void KeepReplacedGameState(std::string_view id, std::string_view reason);

private:
    UserProgress() = default;
    static std::unique_ptr<UserProgress> Load();
    void Read(std::string_view text);
    void SaveAndAnnounce();
    void KeepReplaced(std::string_view key, std::string_view what, std::string_view reason);

    // Declaration order is the order of the stored keys (gameStates is not stored).
    std::map<std::string, std::shared_ptr<GameState>, std::less<>> gameStates;
    int coins = 0;
    std::vector<std::string> purchasedItems;
    std::vector<PurchaseProgress> purchaseInProgress;
    std::string currentGameId;

    // Stored records already kept and reported in this run.
    std::set<std::string, std::less<>> replacedKeys;
};

}  // namespace sevenfold
