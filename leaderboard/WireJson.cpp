/*
 * Holds the reading and writing rules shared by the leaderboard records. The field readers find
 * their key through one lookup, which also covers a value that is no object, so callers need no
 * check before reading.
 */
#include "leaderboard/WireJson.hpp"

namespace sevenfold::wire {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, independent of locale, so the bytes of non-ASCII UTF-8 characters
        // must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string Write(const Json& value) {
    // The library's default error handler would throw on invalid UTF-8.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Json> Parse(std::string_view text) {
    // The false turns exceptions off; a syntax error then yields a discarded value.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

const Json* FindKey(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    // The library's own find matches case exactly, hence the linear scan.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoringCase(it.key(), key)) {
            // Points into the caller's object, so it must not outlive it.
            return &it.value();
        }
    }
    return nullptr;
}

void ReadField(const Json& object, std::string_view key, int& field, bool& wellTyped) {
    const Json* value = FindKey(object, key);
    if (value == nullptr || value->is_null()) {
        return;
    }
    // Checked first because get would silently convert other numbers, such as 2.5 to 2.
    if (!json::IsInt32(*value)) {
        wellTyped = false;
        return;
    }
    field = value->get<int>();
}

void ReadField(const Json& object, std::string_view key, bool& field, bool& wellTyped) {
    const Json* value = FindKey(object, key);
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (!value->is_boolean()) {
        wellTyped = false;
        return;
    }
    field = value->get<bool>();
}

void ReadField(const Json& object, std::string_view key, std::optional<std::string>& field,
               bool& wellTyped) {
    const Json* value = FindKey(object, key);
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (!value->is_string()) {
        wellTyped = false;
        return;
    }
    field = value->get<std::string>();
}

Json StringOrNull(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace sevenfold::wire
