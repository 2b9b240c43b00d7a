#include "progress/GameState.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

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

// The longest an int is written ("-2147483648").
constexpr std::size_t kMostDigits = std::numeric_limits<int>::digits10 + 2;

// Written straight into the text, which is made long enough first and cut back after.
void AppendNumber(std::string& out, int number) {
    const std::size_t start = out.size();
    out.resize(start + kMostDigits);
    const char* end = std::to_chars(out.data() + start, out.data() + out.size(), number).ptr;
    out.resize(static_cast<std::size_t>(end - out.data()));
}

void AppendNumbers(std::string& out, const std::vector<int>& numbers) {
    const std::size_t start = out.size();
    out.resize(start + 2 + numbers.size() * (kMostDigits + 1));
    char* at = out.data() + start;
    char* const last = out.data() + out.size();
    *at++ = '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            *at++ = ',';
        }
        at = std::to_chars(at, last, numbers[i]).ptr;
    }
    *at++ = ']';
    out.resize(static_cast<std::size_t>(at - out.data()));
}

// A JSON string as json::Write gives it. A name of printable ASCII other than the quotation mark
// and the reverse solidus needs no escaping; anything else goes through json::Write.
void AppendString(std::string& out, std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\';
    });
    if (!plain) {
        out += json::Write(json::Json(std::string(text)));
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

std::string GameState::ToJson() const {
    // Written at every move, so put together directly; the text is what json::Write gives
    // for the same object.
    std::string out;
    out.reserve(128 + (kMostDigits + 1) * (field.size() + nextBricks.size()) +
                (themeId ? themeId->size() : 0));
    out += R"({"score":)";
    AppendNumber(out, score);
    out += R"(,"topScore":)";
    AppendNumber(out, topScore);
    out += R"(,"field":)";
    AppendNumbers(out, field);
    out += R"(,"nextBricks":)";
    AppendNumbers(out, nextBricks);
    out += isGameOver ? R"(,"isGameOver":true)" : R"(,"isGameOver":false)";
    out += R"(,"themeId":)";
    AppendString(out, themeId.value_or(""));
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
