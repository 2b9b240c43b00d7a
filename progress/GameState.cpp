#include "progress/GameState.hpp"

#include "platform/Json.hpp"
#include "platform/Log.hpp"

namespace sevenfold {

void GameState::SetScore(int value) {
    score = value;
    if (topScore < value) {
        topScore = value;
    }
    StateUpdate.Raise();
}

namespace {

void AppendNumbers(std::string& out, const std::vector<int>& numbers) {
    out += '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(numbers[i]);
    }
    out += ']';
}

}  // namespace

std::string GameState::ToJson() const {
    // Written at every move, so put together directly; the text is what json::Write gives
    // for the same object (the theme goes through it for its escaping).
    std::string out;
    out.reserve(96 + 3 * (field.size() + nextBricks.size()));
    out += R"({"score":)";
    out += std::to_string(score);
    out += R"(,"topScore":)";
    out += std::to_string(topScore);
    out += R"(,"field":)";
    AppendNumbers(out, field);
    out += R"(,"nextBricks":)";
    AppendNumbers(out, nextBricks);
    out += isGameOver ? R"(,"isGameOver":true)" : R"(,"isGameOver":false)";
    out += R"(,"themeId":)";
    out += json::Write(json::Json(themeId.value_or("")));
    out += '}';
    return out;
}

std::shared_ptr<GameState> GameState::FromJson(std::string_view text, std::string_view what) {
    const std::optional<json::Json> object = json::Parse(text, what);
    if (!object) {
        return nullptr;
    }
    if (!object->is_object()) {
        Log::Warning(std::string(what) + ": stored text is not a JSON object; using defaults");
        return nullptr;
    }
    auto state = std::make_shared<GameState>();
    json::Read(*object, "score", state->score, what);
    json::Read(*object, "topScore", state->topScore, what);
    json::Read(*object, "field", state->field, what);
    json::Read(*object, "nextBricks", state->nextBricks, what);
    json::Read(*object, "isGameOver", state->isGameOver, what);
    // null is how a missing theme would naturally be written, so it is no fault.
    const auto theme = object->find("themeId");
    std::string themeId;
    if (theme != object->end() && !theme->is_null() &&
        json::Read(*object, "themeId", themeId, what) && !themeId.empty()) {
        state->themeId = std::move(themeId);
    }
    return state;
}

}  // namespace sevenfold
