// Reads arbitrary text as a saved game record, as the progress store does with whatever it
// finds under a game id, and checks what a reader of outside data must guarantee: nothing
// escapes, every field is the stored value when that value has the field's type and the
// initial value otherwise (with a warning naming the key), and the record written back is
// compact, in key order, and reads back to exactly itself.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.hpp"
#include "platform/Json.hpp"
#include "progress/GameState.hpp"
#include "progress/SavedGameFit.hpp"

namespace sevenfold {
namespace {

using json::Json;

constexpr std::string_view kWhat = "fuzzed game";

bool IsIntArray(const Json& v) {
    if (!v.is_array()) {
        return false;
    }
    for (const Json& item : v) {
        if (!fuzz::FitsInt(item)) {
            return false;
        }
    }
    return true;
}

// What a reader must make of a stored object, worked out from the parsed text alone.
struct Expected {
    int score = 0;
    int topScore = 0;
    std::vector<int> field;
    std::vector<int> nextBricks;
    bool isGameOver = false;
    std::optional<std::string> themeId;
    std::vector<std::string> mistypedKeys;
    std::vector<std::string> negativeKeys;

    explicit Expected(const Json& object) {
        const auto take = [&](const char* key, auto accept, auto assign) {
            const auto it = object.find(key);
            if (it == object.end()) {
                return;
            }
            if (accept(*it)) {
                assign(*it);
            } else {
                mistypedKeys.emplace_back(key);
            }
        };
        // A negative score reads as 0, with a warning of its own.
        const auto count = [&](const char* key, int& field) {
            return [&field, key, this](const Json& v) {
                field = v.get<int>();
                if (field < 0) {
                    field = 0;
                    negativeKeys.emplace_back(key);
                }
            };
        };
        take("score", fuzz::FitsInt, count("score", score));
        take("topScore", fuzz::FitsInt, count("topScore", topScore));
        take("field", IsIntArray, [&](const Json& v) { field = v.get<std::vector<int>>(); });
        take("nextBricks", IsIntArray,
             [&](const Json& v) { nextBricks = v.get<std::vector<int>>(); });
        take(
            "isGameOver", [](const Json& v) { return v.is_boolean(); },
            [&](const Json& v) { isGameOver = v.get<bool>(); });
        take(
            "themeId", [](const Json& v) { return v.is_string() || v.is_null(); },
            [&](const Json& v) {
                if (v.is_string() && !v.get<std::string>().empty()) {
                    themeId = v.get<std::string>();
                }
            });
    }

    bool Matches(const GameState& state) const {
        return state.Score() == score && state.TopScore() == topScore &&
               state.GetField() == field && state.GetNextBricks() == nextBricks &&
               state.IsGameOver() == isGameOver && state.ThemeId() == themeId;
    }
};

}  // namespace
}  // namespace sevenfold

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sevenfold;
    const std::string_view text = fuzz::AsText(data, size);
    fuzz::LogLines log;

    const std::shared_ptr<GameState> state = GameState::FromJson(text, kWhat);
    const Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!parsed.is_object()) {
        FUZZ_CHECK(state == nullptr);
        FUZZ_CHECK(log.Count(LogLevel::Warning, kWhat) == 1);
        return 0;
    }
    FUZZ_CHECK(state != nullptr);

    const Expected expected(parsed);
    FUZZ_CHECK(expected.Matches(*state));
    for (const std::string& key : expected.mistypedKeys) {
        FUZZ_CHECK(log.Count(LogLevel::Warning, "\"" + key + "\"") >= 1);
    }
    for (const std::string& key : expected.negativeKeys) {
        FUZZ_CHECK(log.Count(LogLevel::Warning, "\"" + key + "\" is -") == 1);
    }
    FUZZ_CHECK(log.Count(LogLevel::Warning) ==
               static_cast<int>(expected.mistypedKeys.size() + expected.negativeKeys.size()));

    // Whatever the record holds, the board's check answers, and what it lets resume is a
    // board of the game's size with numbers 0 to 7 and a piece of 1 or 2 bricks of 1 to 7.
    const SavedGameFit fit = SavedGameFit::Of(*state, {5, 5}, 2);
    if (fit.verdict != SavedGameFit::Verdict::Unusable) {
        const std::vector<int> field = state->GetField();
        FUZZ_CHECK(field.size() == 25);
        FUZZ_CHECK(std::all_of(field.begin(), field.end(), [](int v) { return v >= 0 && v <= 7; }));
        const std::vector<int> piece = state->GetNextBricks();
        FUZZ_CHECK(piece.size() <= 2);
        FUZZ_CHECK(std::all_of(piece.begin(), piece.end(), [](int v) { return v >= 1 && v <= 7; }));
        FUZZ_CHECK(piece.empty() == (fit.verdict == SavedGameFit::Verdict::NoPiece));
    }
    FUZZ_CHECK(log.Count(LogLevel::Error) == 0);

    const std::string written = state->ToJson();
    fuzz::CheckWrittenForm(written,
                           {"score", "topScore", "field", "nextBricks", "isGameOver", "themeId"});

    fuzz::LogLines rereadLog;
    const std::shared_ptr<GameState> reread = GameState::FromJson(written, kWhat);
    FUZZ_CHECK(reread != nullptr);
    FUZZ_CHECK(rereadLog.Lines().empty());
    FUZZ_CHECK(Expected(Json::parse(written)).Matches(*reread));
    FUZZ_CHECK(expected.Matches(*reread));
    FUZZ_CHECK(reread->ToJson() == written);
    return 0;
}
