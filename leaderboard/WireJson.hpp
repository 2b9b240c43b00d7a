#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.hpp"

namespace sevenfold::wire {

using Json = json::Json;

// The leaderboard's text form: compact, keys in insertion order, only the quotation mark, the
// reverse solidus and control characters escaped, everything else as its UTF-8 bytes. Bytes
// that are not UTF-8 are replaced, never thrown.
std::string Write(const Json& value);

// The parsed text, or nothing when it is not JSON. Never throws.
std::optional<Json> Parse(std::string_view text);

// The member of `object` whose key equals `key` ignoring ASCII letter case (the first such key
// in the text), or null when there is none or `object` is no object.
const Json* FindKey(const Json& object, std::string_view key);

// Reading one field: a missing key or a JSON null keeps the field's default; a value of another
// type also keeps it and clears `wellTyped`, so that a service can refuse the whole record while
// a client simply reads what it can. Integers are 32-bit signed.
void ReadField(const Json& object, std::string_view key, int& field, bool& wellTyped);
void ReadField(const Json& object, std::string_view key, bool& field, bool& wellTyped);
void ReadField(const Json& object, std::string_view key, std::optional<std::string>& field,
               bool& wellTyped);

// A string that holds no value is written as null.
Json StringOrNull(const std::optional<std::string>& value);

}  // namespace sevenfold::wire
