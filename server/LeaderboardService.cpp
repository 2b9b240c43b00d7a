/*
 * Turns request bodies and path texts into score store calls, and the outcomes into JSON replies.
 * Score and User share one path: parse the body, check the game type, check any name to be stored,
 * call the store, map its outcome. ScoreList reads its numbers from text and keeps the written
 * JSON of pages under a mutex, so that an unchanged page is not written again. Refusals by rule go
 * out as status 200 with a code in the body, malformed input as a bare 400, store failures as 500.
 */
#include "server/LeaderboardService.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "leaderboard/ApiResponse.hpp"
#include "leaderboard/ErrorCode.hpp"
#include "leaderboard/UserData.hpp"
#include "leaderboard/WebData.hpp"
#include "server/NameRules.hpp"

namespace sevenfold::server {
namespace {

template <typename T>
Reply Answer(const ApiResponse<T>& response, int status = 200) {
    return {status, wire::Write(ToJson(response))};
}

Reply Refuse(int code, int status = 200) {
    ApiResponse<GameData> response;
    response.code = code;
    response.message = ErrorMessagesReturns(code);
    return Answer(response, status);
}

Reply Refuse(ErrorCode code) {
    return Refuse(static_cast<int>(code));
}

Reply BadRequest() {
    return {400, {}};
}

Reply StoreFault() {
    return Refuse(static_cast<int>(ErrorCode::ServerError), 500);
}

Reply Accept(const GameData& row) {
    ApiResponse<GameData> response;
    response.state = true;
    response.message = "OK";
    response.data = row;
    return Answer(response);
}

Reply FromOutcome(const StoreOutcome& outcome) {
    switch (outcome.status) {
        case StoreOutcome::Status::Done:
            return Accept(outcome.row);
        case StoreOutcome::Status::UnknownId:
            return Refuse(ErrorCode::UserIdNotFound);
        case StoreOutcome::Status::WrongOldName:
            return Refuse(ErrorCode::NoUserFound);
        case StoreOutcome::Status::NameTaken:
            return Refuse(ErrorCode::NameTaken);
        case StoreOutcome::Status::Failed:
            // Leaves the switch for the same 500 that a status outside the enum would get.
            break;
    }
    return StoreFault();
}

enum class Body { Read, BadName, Malformed };

// A body must be a JSON object whose known keys hold values of their types. Bytes that are not
// UTF-8 can only stand in a name (the one string the service reads): a bad name, not bad JSON.
template <typename Record>
Body ParseBody(std::string_view body, Record& record) {
    const std::optional<wire::Json> json = wire::Parse(body);
    if (json && FromJson(*json, record)) {
        return Body::Read;
    }
    // Both tests matter: JSON that parsed but did not fit the record is Malformed, and so is
    // broken JSON in valid UTF-8.
    return !json && !IsUtf8(body) ? Body::BadName : Body::Malformed;
}

Reply Unread(Body body) {
    return body == Body::BadName ? Refuse(ErrorCode::NameNotAllowed) : BadRequest();
}

bool ParseInt(std::string_view text, int& out) {
    // Parsing stops at the first character that doesn't fit, so the end check is what refuses
    // "12a". A value beyond int is an error, while "-5" is accepted.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

LeaderboardService::LeaderboardService(ScoreStore& store, std::vector<int> gameTypes, int pageSize)
    : store_(store), gameTypes_(std::move(gameTypes)), pageSize_(pageSize) {}

bool LeaderboardService::Serves(int gameType) const {
    return std::find(gameTypes_.begin(), gameTypes_.end(), gameType) != gameTypes_.end();
}

Reply LeaderboardService::Score(std::string_view body) {
    GameData request;
    if (const Body read = ParseBody(body, request); read != Body::Read) {
        return Unread(read);
    }
    if (!Serves(request.gameType)) {
        return Refuse(ErrorCode::GameIdNotFound);
    }
    if (request.total < 0) {
        return Refuse(ErrorCode::ServerError);
    }
    if (request.crudState) {
        // The name of an upload is the device's copy; the stored name changes by rename only.
        return FromOutcome(store_.UploadScore(request.id, request.gameType, request.total));
    }
    // A missing name is checked as an empty one, so NameRefusal decides both cases.
    const std::string name = request.userName.value_or(std::string());
    if (const int refusal = NameRefusal(name); refusal != 0) {
        return Refuse(refusal);
    }
    return FromOutcome(store_.Register(request.gameType, name, FoldName(name), request.total));
}

Reply LeaderboardService::User(std::string_view body) {
    UserData request;
    if (const Body read = ParseBody(body, request); read != Body::Read) {
        return Unread(read);
    }
    if (!Serves(request.gameType)) {
        return Refuse(ErrorCode::GameIdNotFound);
    }
    const std::string name = request.newUserName.value_or(std::string());
    if (const int refusal = NameRefusal(name); refusal != 0) {
        return Refuse(refusal);
    }
    return FromOutcome(store_.Rename(request.id, request.gameType,
                                     request.oldUserName.value_or(std::string()), name,
                                     FoldName(name)));
}

Reply LeaderboardService::ScoreList(std::string_view playerIdText, std::string_view gameTypeText,
                                    int page) {
    int playerId = 0;
    int gameType = 0;
    if (!ParseInt(playerIdText, playerId) || !ParseInt(gameTypeText, gameType) || page < 0) {
        return BadRequest();
    }
    if (!Serves(gameType)) {
        return Refuse(ErrorCode::GameIdNotFound);
    }
    // The page's last row must have a position too.
    const long long offset = static_cast<long long>(page) * pageSize_;
    // With a page size of 50, page 42949671 ends at 2147483600 and passes; the next one would end
    // at 2147483650, above the int maximum. This also keeps the cast of offset below lossless.
    if (offset + pageSize_ > std::numeric_limits<int>::max()) {
        return BadRequest();
    }
    const std::pair<int, int> key{gameType, page};
    WrittenRows known;
    {
        // The lock covers just the copy. The text is held by shared pointer, so it outlives a
        // clear of the map by another thread.
        std::lock_guard lock(writtenMutex_);
        if (const auto it = written_.find(key); it != written_.end()) {
            known = it->second;
        }
    }
    // Passing the stamp of the text at hand lets the store answer "unchanged". It must not do so
    // when the lookup found nothing, since there would be no text to reuse.
    const ScorePage rows =
        store_.Page(gameType, playerId, static_cast<int>(offset), pageSize_, known.stamp);
    if (rows.failed) {
        return StoreFault();
    }
    // The count spans all pages, so a page past the end of a non-empty list isn't refused here.
    if (rows.count == 0) {
        return Refuse(ErrorCode::NoScoreFound);
    }
    if (!rows.unchanged) {
        std::string text;
        for (const GameData& row : rows.rows) {
            text += (text.empty() ? "" : ",") + wire::Write(ToJson(row));
        }
        known = {rows.stamp, std::make_shared<const std::string>(std::move(text))};
        // Rows with stamp 0 are served but not kept, so the next request writes them afresh.
        if (rows.stamp != 0) {
            std::lock_guard lock(writtenMutex_);
            // A full map is emptied whole, which bounds its memory at the cost of writing the
            // pages again.
            if (written_.size() >= kMaxWrittenPages) {
                written_.clear();
            }
            written_[key] = known;
        }
    }
    // Works on a copy, because the own row belongs to this player while the kept text serves
    // everyone asking for the page.
    std::string items = *known.text;
    if (rows.own) {
        items += (items.empty() ? "" : ",") + wire::Write(ToJson(*rows.own));
    }

    // The answer is written with its rows left out, which then go between the brackets.
    WebData data;
    data.index = page;
    data.size = pageSize_;
    data.count = rows.count;
    // Rounds up: 101 rows at 50 a page give 150 / 50 = 3 pages. Pages count from 0, so page 2 is
    // the last and has no next.
    data.pages = (rows.count + pageSize_ - 1) / pageSize_;
    data.hasPrevious = page > 0;
    data.hasNext = page + 1 < data.pages;
    ApiResponse<WebData> response;
    response.state = true;
    response.message = "OK";
    response.data = std::move(data);
    Reply reply = Answer(response);
    static const std::string kEmptyItems = R"("items":[)";
    // Depends on the writer putting no space inside this pattern. If it weren't found, npos plus
    // the length would wrap to a small offset and the rows would land in the wrong place without
    // an error.
    reply.body.insert(reply.body.find(kEmptyItems) + kEmptyItems.size(), items);
    return reply;
}

}  // namespace sevenfold::server
