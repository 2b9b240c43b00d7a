/*
 * Turns leaderboard requests into JSON bodies and answer text into typed responses. Both
 * deserializers go through one template that parses the text, fills a default response and then
 * corrects it for keys the answer lacks. The serializers fill a record field by field and hand it
 * to the wire writer. Address and key are read from the services at each call, so nothing is
 * cached here.
 */
#include "online/JsonSerializationOption.hpp"

#include "leaderboard/UserData.hpp"
#include "leaderboard/WireJson.hpp"
#include "platform/Services.hpp"
#include "progress/StoreKeys.hpp"

namespace sevenfold {
namespace {

// An empty name holds no value and is written as null.
std::optional<std::string> NameOrNone(const std::string& name) {
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

// Returns nothing only for text that does not parse as JSON. Answers with missing parts still give
// a response, and Judge in the request client sorts those out.
template <typename T>
std::optional<ApiResponse<T>> Read(std::string_view text) {
    const std::optional<wire::Json> parsed = wire::Parse(text);
    if (!parsed) {
        return std::nullopt;
    }
    ApiResponse<T> response;
    // A value of the wrong type keeps its default: the client reads what it can.
    FromJson(*parsed, response);
    // An answer that does not say it was accepted is a refusal of no known code.
    if (wire::FindKey(*parsed, "state") == nullptr) {
        // Drops any code FromJson has read, so the refusal is reported with code 0.
        response.code = 0;
    }
    if constexpr (std::is_same_v<T, WebData>) {
        const wire::Json* data = wire::FindKey(*parsed, "data");
        if (response.data && wire::FindKey(*data, "items") == nullptr) {
            // A list without "items" counts as no data, so Judge calls it unreadable instead of
            // handing on a list that would clear the shown rows.
            response.data.reset();
        }
    }
    return response;
}

}  // namespace

std::string JsonSerializationOption::Key() const {
    return Services::Leaderboard().key;
}

std::string JsonSerializationOption::URL() const {
    return Services::Leaderboard().url;
}

std::optional<ApiResponse<GameData>> JsonSerializationOption::DeserializeGameData(
    std::string_view text) const {
    return Read<GameData>(text);
}

std::optional<ApiResponse<WebData>> JsonSerializationOption::DeserializeWebData(
    std::string_view text) const {
    return Read<WebData>(text);
}

// Goes to the same "/score" target as a score update; id 0 and crudState false set the two bodies
// apart.
std::string JsonSerializationOption::SerializeRegistration(const std::string& postNameValue) const {
    GameData data;
    data.id = 0;
    data.userName = NameOrNone(postNameValue);
    data.gameType = GameType();
    data.total = Services::Store().GetInt(StoreKeys::BestScore, 0);
    data.crudState = false;
    data.order = 0;
    return wire::Write(ToJson(data));
}

std::string JsonSerializationOption::SerializeUpdateScore(int id, const std::string& postNameValue,
                                                          int score) const {
    GameData data;
    data.id = id;
    data.userName = NameOrNone(postNameValue);
    data.gameType = GameType();
    data.total = score;
    data.crudState = true;
    data.order = 0;
    return wire::Write(ToJson(data));
}

std::string JsonSerializationOption::SerializeName(int id, const std::string& oldUserName,
                                                   const std::string& newUserName) const {
    UserData data;
    data.id = id;
    data.oldUserName = NameOrNone(oldUserName);
    data.newUserName = NameOrNone(newUserName);
    data.gameType = GameType();
    return wire::Write(ToJson(data));
}

}  // namespace sevenfold
