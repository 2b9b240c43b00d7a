#include "platform/Json.hpp"

#include <cstdint>
#include <limits>

#include "platform/Log.hpp"

namespace sevenfold::json {
namespace {

const Json* Member(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void WarnType(std::string_view what, std::string_view key, std::string_view expected) {
    Log::Warning(std::string(what) + ": key \"" + std::string(key) + "\" is not " +
                 std::string(expected) + "; keeping the default");
}

template <typename T, typename Accept, typename Convert>
bool ReadWith(const Json& object, std::string_view key, T& field, std::string_view what,
              std::string_view expected, Accept accept, Convert convert) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        return false;
    }
    if (!accept(*value)) {
        WarnType(what, key, expected);
        return false;
    }
    field = convert(*value);
    return true;
}

bool IsArrayOf(const Json& value, bool (*element)(const Json&)) {
    if (!value.is_array()) {
        return false;
    }
    for (const Json& item : value) {
        if (!element(item)) {
            return false;
        }
    }
    return true;
}

bool IsString(const Json& value) {
    return value.is_string();
}

}  // namespace

bool IsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    return false;
}

std::string Write(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Json> Parse(std::string_view text, std::string_view what) {
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        Log::Warning(std::string(what) + ": stored text is not valid JSON; using defaults");
        return std::nullopt;
    }
    return value;
}

bool Read(const Json& object, std::string_view key, int& field, std::string_view what) {
    return ReadWith(object, key, field, what, "a 32-bit integer", IsInt32,
                    [](const Json& v) { return v.get<int>(); });
}

bool Read(const Json& object, std::string_view key, bool& field, std::string_view what) {
    return ReadWith(
        object, key, field, what, "true or false", [](const Json& v) { return v.is_boolean(); },
        [](const Json& v) { return v.get<bool>(); });
}

bool Read(const Json& object, std::string_view key, float& field, std::string_view what) {
    return ReadWith(
        object, key, field, what, "a number", [](const Json& v) { return v.is_number(); },
        [](const Json& v) { return v.get<float>(); });
}

bool Read(const Json& object, std::string_view key, std::string& field, std::string_view what) {
    return ReadWith(object, key, field, what, "a string", IsString,
                    [](const Json& v) { return v.get<std::string>(); });
}

bool Read(const Json& object, std::string_view key, std::vector<int>& field,
          std::string_view what) {
    return ReadWith(
        object, key, field, what, "an array of 32-bit integers",
        [](const Json& v) { return IsArrayOf(v, IsInt32); },
        [](const Json& v) { return v.get<std::vector<int>>(); });
}

bool Read(const Json& object, std::string_view key, std::vector<std::string>& field,
          std::string_view what) {
    return ReadWith(
        object, key, field, what, "an array of strings",
        [](const Json& v) { return IsArrayOf(v, IsString); },
        [](const Json& v) { return v.get<std::vector<std::string>>(); });
}

}  // namespace sevenfold::json
