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

std::string GameState::ToJson() const {
    json::Json object;
    object["score"] = score;
    object["topScore"] = topScore;
    object["field"] = field;
    object["nextBricks"] = nextBricks;
    object["isGameOver"] = isGameOver;
    object["themeId"] = themeId.value_or("");
    return json::Write(object);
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
