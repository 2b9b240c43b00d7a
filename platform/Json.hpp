#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sevenfold::json {

// Objects keep their keys in insertion order, so a record written field by field comes out
// in declaration order.
using Json = nlohmann::ordered_json;

// Compact text, no whitespace. Invalid UTF-8 in strings is replaced, never thrown.
std::string Write(const Json& value);

// The parsed text, or nothing (with a warning naming `what`) when the text is not JSON.
std::optional<Json> Parse(std::string_view text, std::string_view what);

// Reads object[key] into field when the key is present and of the field's type; a missing
// key keeps the field's default silently, a value of the wrong type keeps it with a warning
// naming `what` and the key. Returns whether the field was replaced.
bool Read(const Json& object, std::string_view key, int& field, std::string_view what);
bool Read(const Json& object, std::string_view key, bool& field, std::string_view what);
bool Read(const Json& object, std::string_view key, float& field, std::string_view what);
bool Read(const Json& object, std::string_view key, std::string& field, std::string_view what);
bool Read(const Json& object, std::string_view key, std::vector<int>& field, std::string_view what);
bool Read(const Json& object, std::string_view key, std::vector<std::string>& field,
          std::string_view what);

// The same, for readers that gather their findings into one report: a value of the wrong type
// adds one line naming the key to `problems` instead of a warning.
bool Read(const Json& object, std::string_view key, int& field, std::vector<std::string>& problems);
bool Read(const Json& object, std::string_view key, bool& field,
          std::vector<std::string>& problems);
bool Read(const Json& object, std::string_view key, std::string& field,
          std::vector<std::string>& problems);
bool Read(const Json& object, std::string_view key, std::vector<int>& field,
          std::vector<std::string>& problems);
bool Read(const Json& object, std::string_view key, std::vector<std::string>& field,
          std::vector<std::string>& problems);

// Whether value is an integer that fits a 32-bit signed int.
bool IsInt32(const Json& value);

}  // namespace sevenfold::json
