/*
 * Checks values of a JSON record and collects what is wrong as text lines instead of stopping at
 * the first problem. The typed checks first call Find, which reports a missing key by its need,
 * and then test the type and range of what was found. A null result means the caller must use its
 * own default, since the default passed in serves only for the message. Findings gather in two
 * lists, and only the errors decide whether the record passed.
 */
#include "platform/ContentCheck.hpp"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace sevenfold {
namespace {

// A stream writes up to six significant digits and drops trailing zeros, so 0.5 reads "0.5" where
// std::to_string would give "0.500000".
std::string Text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Range(long long min, long long max) {
    return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string Range(double min, double max) {
    return "a number from " + Text(min) + " to " + Text(max);
}

}  // namespace

void ContentCheck::Error(std::string_view field, std::string_view message) {
    errors_.push_back(file_ + ": " + std::string(field) + ": " + std::string(message));
}

void ContentCheck::Warning(std::string_view field, std::string_view message) {
    warnings_.push_back(file_ + ": " + std::string(field) + ": " + std::string(message));
}

std::string ContentCheck::Field(std::string_view prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : std::string(prefix) + "." + std::string(key);
}

std::string ContentCheck::Item(std::string_view list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

const json::Json* ContentCheck::Find(const json::Json& object, std::string_view prefix,
                                     std::string_view key, Need need,
                                     std::string_view defaultText) {
    // Anything but an object holds no keys, so the key then counts as missing and is reported by
    // its need.
    if (object.is_object()) {
        if (const auto it = object.find(key); it != object.end()) {
            // The pointer leads into the caller's document and is valid only as long as that value
            // stays in place. A key present with null is found too, so the typed checks report it
            // as an error even when the key is optional.
            return &*it;
        }
    }
    const std::string field = Field(prefix, key);
    if (need == Need::Required) {
        Error(field, "missing");
    } else if (need == Need::Expected) {
        Warning(field, "missing; using " + std::string(defaultText));
    }
    return nullptr;
}

bool ContentCheck::IsIntIn(const json::Json& value, std::string_view field, long long min,
                           long long max) {
    bool fits = false;
    // Unsigned values must be tested first, because is_number_integer is true for them as well.
    // The upper bound is compared as unsigned before the cast to long long: with max 100, the
    // value 9223372036854775808 fails there and is never cast.
    if (value.is_number_unsigned()) {
        fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
               static_cast<long long>(value.get<std::uint64_t>()) >= min;
    } else if (value.is_number_integer()) {
        // Negative integers are compared here. A number written as 3.0 is a float, matches neither
        // branch and is reported as an error.
        fits = value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max;
    }
    if (!fits) {
        Error(field, "must be " + Range(min, max));
    }
    return fits;
}

bool ContentCheck::IsNumberIn(const json::Json& value, std::string_view field, double min,
                              double max) {
    // The type test comes first because get<double> throws on a value that is not a number.
    // Integers pass as numbers, and both ends of the range are included.
    const bool fits = value.is_number() && std::isfinite(value.get<double>()) &&
                      value.get<double>() >= min && value.get<double>() <= max;
    if (!fits) {
        Error(field, "must be " + Range(min, max));
    }
    return fits;
}

const json::Json* ContentCheck::Int(const json::Json& object, std::string_view prefix,
                                    std::string_view key, Need need, long long defaultValue,
                                    long long min, long long max) {
    const json::Json* value = Find(object, prefix, key, need, std::to_string(defaultValue));
    // Null covers both a missing and an unusable value; either Find or IsIntIn has already made
    // any report due, so a key is never reported twice.
    return value && IsIntIn(*value, Field(prefix, key), min, max) ? value : nullptr;
}

const json::Json* ContentCheck::Number(const json::Json& object, std::string_view prefix,
                                       std::string_view key, Need need, double defaultValue,
                                       double min, double max) {
    const json::Json* value = Find(object, prefix, key, need, Text(defaultValue));
    return value && IsNumberIn(*value, Field(prefix, key), min, max) ? value : nullptr;
}

const json::Json* ContentCheck::Bool(const json::Json& object, std::string_view prefix,
                                     std::string_view key, Need need, bool defaultValue) {
    const json::Json* value = Find(object, prefix, key, need, defaultValue ? "true" : "false");
    // Only the JSON literals true and false pass; 0, 1 and "true" are errors.
    if (value && !value->is_boolean()) {
        Error(Field(prefix, key), "must be true or false");
        return nullptr;
    }
    return value;
}

const json::Json* ContentCheck::String(const json::Json& object, std::string_view prefix,
                                       std::string_view key, Need need,
                                       std::string_view defaultValue, bool nonEmpty) {
    const json::Json* value =
        Find(object, prefix, key, need, "\"" + std::string(defaultValue) + "\"");
    // is_string guards the get, which would throw on another type. An empty text is an error only
    // when nonEmpty is set.
    if (value && (!value->is_string() || (nonEmpty && value->get<std::string>().empty()))) {
        Error(Field(prefix, key), nonEmpty ? "must be a text that is not empty" : "must be a text");
        return nullptr;
    }
    return value;
}

const json::Json* ContentCheck::Object(const json::Json& object, std::string_view prefix,
                                       std::string_view key, Need need,
                                       std::string_view defaultText) {
    const json::Json* value = Find(object, prefix, key, need, defaultText);
    if (value && !value->is_object()) {
        Error(Field(prefix, key), "must be an object");
        return nullptr;
    }
    return value;
}

const json::Json* ContentCheck::List(const json::Json& object, std::string_view prefix,
                                     std::string_view key, Need need, std::size_t minSize,
                                     std::size_t maxSize, std::string_view defaultText) {
    const json::Json* value = Find(object, prefix, key, need, defaultText);
    if (value == nullptr) {
        return nullptr;
    }
    // Both sizes are inclusive: with 1 and 3, an empty list and one of four entries fail. The
    // entries themselves are not looked at; the caller checks them one by one, naming each with
    // Item.
    if (!value->is_array() || value->size() < minSize || value->size() > maxSize) {
        Error(Field(prefix, key), "must be a list of " + std::to_string(minSize) + " to " +
                                      std::to_string(maxSize) + " entries");
        return nullptr;
    }
    return value;
}

}  // namespace sevenfold
