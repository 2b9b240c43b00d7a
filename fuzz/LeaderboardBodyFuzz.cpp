// Reads arbitrary bytes as the body of a leaderboard request, as the service does with whatever
// a client sends, and checks: nothing escapes; the answer is HTTP 400 with no body, or HTTP 200
// with a compact ApiResponse that reads back well-typed; only a request the service accepted
// reached the store, and then with a name of at most 24 code points of valid UTF-8 without
// control characters; and a GameData read from the text writes back to text that reads back
// to exactly itself.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.hpp"
#include "leaderboard/ApiResponse.hpp"
#include "leaderboard/GameData.hpp"
#include "leaderboard/UserData.hpp"
#include "server/LeaderboardService.hpp"
#include "server/NameRules.hpp"

namespace sevenfold {
namespace {

// Accepts every change and remembers the names it was given.
class RecordingStore final : public server::ScoreStore {
public:
    int changes = 0;

    server::StoreOutcome Register(int gameType, const std::string& userName,
                                  const std::string& nameKey, int total) override {
        CheckName(userName, nameKey);
        ++changes;
        return {server::StoreOutcome::Status::Done,
                GameData{1, userName, gameType, total, false, 1}};
    }
    server::StoreOutcome UploadScore(int id, int gameType, int total) override {
        FUZZ_CHECK(total >= 0);
        ++changes;
        return {server::StoreOutcome::Status::Done, GameData{id, "x", gameType, total, false, 1}};
    }
    server::StoreOutcome Rename(int id, int gameType, const std::string&,
                                const std::string& newUserName,
                                const std::string& newNameKey) override {
        CheckName(newUserName, newNameKey);
        ++changes;
        return {server::StoreOutcome::Status::Done,
                GameData{id, newUserName, gameType, 0, false, 1}};
    }
    server::ScorePage Page(int, int, int, int, std::uint64_t) override { return {}; }
    bool ForEachRow(const std::function<void(const GameData&)>&) override { return true; }

private:
    static void CheckName(const std::string& name, const std::string& key) {
        FUZZ_CHECK(server::IsUtf8(name));
        FUZZ_CHECK(server::NameRefusal(name) == 0);
        FUZZ_CHECK(server::FoldName(name) == key);
        std::size_t codePoints = 0;
        for (const char c : name) {
            codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }
        FUZZ_CHECK(codePoints >= 1 && codePoints <= 24);
    }
};

void CheckReply(const server::Reply& reply, int changesBefore, int changesAfter) {
    if (reply.status == 400) {
        FUZZ_CHECK(reply.body.empty());
        FUZZ_CHECK(changesAfter == changesBefore);
        return;
    }
    FUZZ_CHECK(reply.status == 200);
    const auto json = wire::Parse(reply.body);
    FUZZ_CHECK(json.has_value());
    FUZZ_CHECK(wire::Write(*json) == reply.body);
    ApiResponse<GameData> response;
    FUZZ_CHECK(FromJson(*json, response));
    FUZZ_CHECK(response.state == (changesAfter == changesBefore + 1));
    FUZZ_CHECK(response.state == response.data.has_value());
}

}  // namespace
}  // namespace sevenfold

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sevenfold;
    const std::string_view text = fuzz::AsText(data, size);
    RecordingStore store;
    server::LeaderboardService service(store, {2}, 50);

    int before = store.changes;
    const server::Reply score = service.Score(text);
    CheckReply(score, before, store.changes);
    before = store.changes;
    const server::Reply user = service.User(text);
    CheckReply(user, before, store.changes);

    if (const auto json = wire::Parse(text)) {
        GameData read;
        if (FromJson(*json, read)) {
            GameData again;
            FUZZ_CHECK(FromJson(*wire::Parse(wire::Write(ToJson(read))), again));
            FUZZ_CHECK(again == read);
        }
    }
    return 0;
}
