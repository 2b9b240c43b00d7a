/*
 * Builds the printable text of the settings, from which the stream operator prints too; of the key
 * it gives only the length.
 */
#include "platform/LeaderboardSettings.hpp"

namespace sevenfold {

std::string LeaderboardSettings::Redacted() const {
    if (!IsSetUp()) {
        std::string text = "not set up";
        // With both fields empty neither branch applies and the text stays "not set up".
        if (!url.empty()) {
            text += " (" + url + ", no key)";
        } else if (!key.empty()) {
            text += " (key set, no address)";
        }
        return text;
    }
    return url + ", key set (" + std::to_string(key.size()) + " characters)";
}

std::ostream& operator<<(std::ostream& out, const LeaderboardSettings& settings) {
    return out << settings.Redacted();
}

}  // namespace sevenfold
