// Loads the progress record from a store holding arbitrary text under "UserProgress" (and the
// same text as the saved game of the current game id), as a first launch after a damaged or
// hand-edited save would. Checks: nothing escapes; loading writes nothing but the backup of a
// record it could not read whole (the text itself, under "<key>.backup", with one warning);
// each field is the stored value when it has the field's type and range and the default (0
// for a negative count) otherwise; the record saved back
// is compact, in key order, and loads back to exactly itself; a game state is read at most
// once and shared.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.hpp"
#include "platform/Json.hpp"
#include "platform/MemoryStore.hpp"
#include "platform/Services.hpp"
#include "progress/StoreKeys.hpp"
#include "progress/UserProgress.hpp"

namespace sevenfold {
namespace {

using json::Json;

// Where the saved game goes when the text names no usable current game.
constexpr std::string_view kFallbackGameId = "Classic";

struct Expected {
    int coins = 0;
    std::vector<std::string> purchasedItems;
    std::vector<UserProgress::PurchaseProgress> purchaseInProgress;
    std::string currentGameId;

    explicit Expected(const Json& parsed) {
        if (!parsed.is_object()) {
            return;
        }
        if (const auto it = parsed.find("coins"); it != parsed.end() && fuzz::FitsInt(*it)) {
            coins = std::max(it->get<int>(), 0);
        }
        if (const auto it = parsed.find("purchasedItems");
            it != parsed.end() && it->is_array() &&
            std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_string(); })) {
            purchasedItems = it->get<std::vector<std::string>>();
        }
        if (const auto it = parsed.find("purchaseInProgress");
            it != parsed.end() && it->is_array() &&
            std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_object(); })) {
            for (const Json& entry : *it) {
                UserProgress::PurchaseProgress progress;
                if (const auto item = entry.find("item");
                    item != entry.end() && item->is_string()) {
                    progress.item = item->get<std::string>();
                }
                if (const auto value = entry.find("value");
                    value != entry.end() && fuzz::FitsInt(*value)) {
                    progress.value = std::max(value->get<int>(), 0);
                }
                purchaseInProgress.push_back(progress);
            }
        }
        if (const auto it = parsed.find("currentGameId"); it != parsed.end() && it->is_string()) {
            currentGameId = it->get<std::string>();
        }
    }

    // The record through its own questions, not only through its written form.
    void CheckAgainst(const UserProgress& progress) const {
        FUZZ_CHECK(progress.Coins() == coins);
        FUZZ_CHECK(progress.CurrentGameId() == currentGameId);
        for (const std::string& item : purchasedItems) {
            const auto count = std::count(purchasedItems.begin(), purchasedItems.end(), item);
            FUZZ_CHECK(progress.GetItemsPurchasedCount(item) == count);
            FUZZ_CHECK(progress.IsItemPurchased(item));
        }
        for (const UserProgress::PurchaseProgress& entry : purchaseInProgress) {
            const auto first = std::find_if(
                purchaseInProgress.begin(), purchaseInProgress.end(),
                [&](const UserProgress::PurchaseProgress& p) { return p.item == entry.item; });
            FUZZ_CHECK(progress.GetItemPurchaseProgress(entry.item) == first->value);
        }

        Json progressJson = Json::array();
        for (const UserProgress::PurchaseProgress& entry : purchaseInProgress) {
            progressJson.push_back(Json{{"item", entry.item}, {"value", entry.value}});
        }
        Json object;
        object["coins"] = coins;
        object["purchasedItems"] = purchasedItems;
        object["purchaseInProgress"] = progressJson;
        object["currentGameId"] = currentGameId;
        FUZZ_CHECK(progress.ToJson() == json::Write(object));
    }
};

// A fresh run: the single instance forgotten, the store installed, the log kept.
UserProgress& LoadFrom(MemoryStore& store) {
    Services::SetStore(&store);
    UserProgress::ResetForTests();
    return UserProgress::Current();
}

}  // namespace
}  // namespace sevenfold

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sevenfold;
    const std::string text(fuzz::AsText(data, size));
    const Json parsed = Json::parse(text, nullptr, false);
    const Expected expected(parsed);
    const std::string gameId =
        expected.currentGameId.empty() ? std::string(kFallbackGameId) : expected.currentGameId;

    MemoryStore store;
    store.SetString(StoreKeys::UserProgress, text);
    store.SetString(gameId, text);
    const int writesBefore = store.WriteCount();
    {
        fuzz::LogLines log;
        UserProgress& progress = LoadFrom(store);
        const std::string backup = std::string(StoreKeys::UserProgress) + ".backup";
        FUZZ_CHECK(store.WriteCount() == writesBefore + (store.HasKey(backup) ? 1 : 0));
        FUZZ_CHECK(log.Count(LogLevel::Warning) == (store.HasKey(backup) ? 1 : 0));
        FUZZ_CHECK(!log.Lines().empty());
        // The loaded text is logged whole when short, by its start when long.
        const std::string& first = log.Lines().front().second;
        FUZZ_CHECK(log.Lines().front().first == LogLevel::Info);
        FUZZ_CHECK(text.size() > 400 ? first.size() < 500 && first.starts_with("UserProgress : ")
                                     : first == "UserProgress : " + text);
        FUZZ_CHECK(log.Count(LogLevel::Error) == 0);
        expected.CheckAgainst(progress);
        FUZZ_CHECK(progress.Coins() >= 0);

        // The saved game under the same text: read once, shared, written back as read.
        const std::shared_ptr<GameState> state = progress.GetGameState(gameId);
        FUZZ_CHECK(progress.GetGameState(gameId) == state);
        FUZZ_CHECK(state == nullptr || parsed.is_object());
        FUZZ_CHECK(state == nullptr || (state->Score() >= 0 && state->TopScore() >= 0));
        // Nothing was written but backups of the one text, each logged once.
        for (const auto& [key, value] : store.Values()) {
            FUZZ_CHECK(std::get<std::string>(value) == text);
        }
        FUZZ_CHECK(log.Count(LogLevel::Warning, ".backup") == log.Count(LogLevel::Warning));
        progress.SaveGameState(gameId);
        FUZZ_CHECK(store.GetString(gameId) == (state ? state->ToJson() : text));

        progress.Save();
        fuzz::CheckWrittenForm(store.GetString(StoreKeys::UserProgress),
                               {"coins", "purchasedItems", "purchaseInProgress", "currentGameId"});
        FUZZ_CHECK(store.GetString(StoreKeys::UserProgress) == progress.ToJson());
    }

    // The saved record, loaded in a new run, is the same record and loads without a warning.
    const std::string saved = store.GetString(StoreKeys::UserProgress);
    fuzz::LogLines log;
    UserProgress& again = LoadFrom(store);
    FUZZ_CHECK(log.Count(LogLevel::Warning) == 0);
    FUZZ_CHECK(again.ToJson() == saved);
    expected.CheckAgainst(again);

    UserProgress::ResetForTests();
    Services::SetStore(nullptr);
    return 0;
}
