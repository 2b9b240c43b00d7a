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

namespace {

void NotNegative(std::string_view key, int& field, std::vector<std::string>& problems) {
    if (field < 0) {
        problems.push_back("\"" + std::string(key) + "\" is " + std::to_string(field) +
                           ", below 0; read as 0");
        field = 0;
    }
}

}  // namespace

std::shared_ptr<GameState> GameState::Read(std::string_view text,
                                           std::vector<std::string>& problems) {
    const json::Json object = json::Json::parse(text.begin(), text.end(), nullptr, false);
    if (object.is_discarded()) {
        problems.push_back("stored text is not valid JSON");
        return nullptr;
    }
    if (!object.is_object()) {
        problems.push_back("stored text is not a JSON object");
        return nullptr;
    }
    auto state = std::make_shared<GameState>();
    json::Read(object, "score", state->score, problems);
    NotNegative("score", state->score, problems);
    json::Read(object, "topScore", state->topScore, problems);
    NotNegative("topScore", state->topScore, problems);
    json::Read(object, "field", state->field, problems);
    json::Read(object, "nextBricks", state->nextBricks, problems);
    json::Read(object, "isGameOver", state->isGameOver, problems);
    // null is how a missing theme would naturally be written, so it is no fault.
    const auto isText = [](const json::Json& v) { return v.is_string() || v.is_null(); };
    if (const auto theme = object.find("themeId"); theme != object.end()) {
        if (!isText(*theme)) {
            problems.push_back("\"themeId\" is not a string; read as no theme");
        } else if (theme->is_string() && !theme->get<std::string>().empty()) {
            state->themeId = theme->get<std::string>();
        }
    }
    return state;
}

std::shared_ptr<GameState> GameState::FromJson(std::string_view text, std::string_view what) {
    std::vector<std::string> problems;
    std::shared_ptr<GameState> state = Read(text, problems);
    for (const std::string& problem : problems) {
        Log::Warning(std::string(what) + ": " + problem);
    }
    return state;
}

}  // namespace sevenfold
