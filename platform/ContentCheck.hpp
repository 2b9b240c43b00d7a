#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.hpp"

namespace sevenfold {

// The one rule every content record is checked by, whole, when it is loaded:
// - a value that is present must have its type and lie in its range, and a name must resolve;
//   otherwise the record cannot be played as written: an error;
// - a required key that is missing is an error too;
// - an expected key that is missing takes its documented default: a warning;
// - an optional key that is missing takes its documented default silently.
// Every finding is one line "<file>: <field>: <what is wrong>", the field written as a path
// into the record ("gameTemplate.columns", "clips[2].tracks[0].keys[1]").
class ContentCheck {
public:
    enum class Need { Required, Expected, Optional };

    explicit ContentCheck(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    bool Passed() const { return errors_.empty(); }

    void Error(std::string_view field, std::string_view message);
    void Warning(std::string_view field, std::string_view message);

    // "a.b", "b" when the prefix is empty; Item("a", 2) is "a[2]".
    static std::string Field(std::string_view prefix, std::string_view key);
    static std::string Item(std::string_view list, std::size_t index);

    // The value under key, or nothing: a missing key is reported as its need says (the
    // default's text names what is used instead).
    const json::Json* Find(const json::Json& object, std::string_view prefix, std::string_view key,
                           Need need, std::string_view defaultText);

    // Each checks the key's type and range and reports what is wrong; it returns the value
    // when it is usable, else nothing (the caller goes on with the default).
    const json::Json* Int(const json::Json& object, std::string_view prefix, std::string_view key,
                          Need need, long long defaultValue, long long min, long long max);
    const json::Json* Number(const json::Json& object, std::string_view prefix,
                             std::string_view key, Need need, double defaultValue, double min,
                             double max);
    const json::Json* Bool(const json::Json& object, std::string_view prefix, std::string_view key,
                           Need need, bool defaultValue);
    // A string; when nonEmpty, "" is out of range.
    const json::Json* String(const json::Json& object, std::string_view prefix,
                             std::string_view key, Need need, std::string_view defaultValue,
                             bool nonEmpty);
    const json::Json* Object(const json::Json& object, std::string_view prefix,
                             std::string_view key, Need need, std::string_view defaultText);
    // A list of minSize to maxSize entries.
    const json::Json* List(const json::Json& object, std::string_view prefix, std::string_view key,
                           Need need, std::size_t minSize, std::size_t maxSize,
                           std::string_view defaultText);

    // The same rule for a value already found (a list entry).
    bool IsIntIn(const json::Json& value, std::string_view field, long long min, long long max);
    bool IsNumberIn(const json::Json& value, std::string_view field, double min, double max);

private:
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

}  // namespace sevenfold
