#include "progress/GameState.hpp"

#include <charconv>
#include <iterator>
#include <limits>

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
    char digits[std::numeric_limits<int>::digits10 + 3];
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        // Written at every move: no string made per number.
        const char* end = std::to_chars(std::begin(digits), std::end(digits), numbers[i]).ptr;
        out.append(digits, static_cast<std::size_t>(end - digits));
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
