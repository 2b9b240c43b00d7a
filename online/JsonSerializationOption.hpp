#pragma once

#include "online/ISerializationOption.hpp"

namespace sevenfold {

// The JSON wire format of the leaderboard with the settings the program read at start
// (Services::Leaderboard()). The registration body takes the stored "BestScore" at the moment
// it is written. Main thread only.
class JsonSerializationOption : public ISerializationOption {
public:
    static constexpr int kGameType = 2;

    std::string ContectType() const override { return "application/json"; }
    std::string Key() const override;
    int GameType() const override { return kGameType; }
    std::string URL() const override;

    std::optional<ApiResponse<GameData>> DeserializeGameData(std::string_view text) const override;
    std::optional<ApiResponse<WebData>> DeserializeWebData(std::string_view text) const override;

    std::string SerializeRegistration(const std::string& postNameValue) const override;
    std::string SerializeUpdateScore(int id, const std::string& postNameValue,
                                     int score) const override;
    std::string SerializeName(int id, const std::string& oldUserName,
                              const std::string& newUserName) const override;
};

}  // namespace sevenfold
