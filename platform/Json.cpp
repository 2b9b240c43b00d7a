/*
 * Reads typed fields out of JSON objects, leaving a field untouched when its key is missing or its
 * value has the wrong type. The public Read overloads end in ReadWith, which looks the key up,
 * tests the value and only then converts it. A Complaint passed along decides whether a mismatch
 * is logged or added to the caller's list, so both families of overloads accept exactly the same
 * values. Parse and Write turn text into values and back without throwing on malformed input.
 */
#include "platform/Json.hpp"

#include <cstdint>
#include <limits>

#include "platform/Log.hpp"

namespace sevenfold::json {
namespace {

// Gives null for a missing key and also when the value is not an object, so reading from an array
// or a number looks like every key missing. A key holding JSON null is found, and is then reported
// as mistyped. The pointer refers into the object, so it must not outlive it.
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

// Where a reader's complaint goes: the log (naming `what`) or a list of problems.
struct Complaint {
    // Read only when problems is null; the overloads that gather a list leave it empty.
    std::string_view what;
    std::vector<std::string>* problems = nullptr;

    void Mistyped(std::string_view key, std::string_view expected) const {
        if (problems != nullptr) {
            problems->push_back("\"" + std::string(key) + "\" is not " + std::string(expected) +
                                "; read as its initial value");
        } else {
            WarnType(what, key, expected);
        }
    }
};

// The accept test must cover whatever convert needs, since the library's get throws on a type
// mismatch. False means the field was not written, for a missing key (silent) as well as a
// mistyped one (reported).
template <typename T, typename Accept, typename Convert>
bool ReadWith(const Json& object, std::string_view key, T& field, const Complaint& complaint,
              std::string_view expected, Accept accept, Convert convert) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        return false;
    }
    if (!accept(*value)) {
        complaint.Mistyped(key, expected);
        return false;
    }
    // Assigns the whole value: a vector field loses its old elements rather than being appended
    // to.
    field = convert(*value);
    return true;
}

// One unfit element refuses the whole array, so [1, "2"] read as integers keeps the field as it
// was. An empty array passes and empties the field.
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

// The library's is_number_integer is also true for unsigned values, so those are tested first:
// read as signed 64-bit, 18446744073709551615 would turn into -1 and pass. 2147483647 is accepted,
// 2147483648 is not, and 3.0 is refused because it is stored as a floating-point number.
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

// Indent -1 keeps everything on one line, and false leaves non-ASCII characters as they are
// instead of escaping them.
std::string Write(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The last argument turns exceptions off, so bad text gives a discarded value. Empty text counts
// as bad; the text null is valid JSON and comes back as a value in which no key is found.
std::optional<Json> Parse(std::string_view text, std::string_view what) {
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        Log::Warning(std::string(what) + ": stored text is not valid JSON; using defaults");
        return std::nullopt;
    }
    return value;
}

namespace {

// Shared by the logging and the gathering overload, so the type test and its wording exist once.
bool ReadInt(const Json& object, std::string_view key, int& field, const Complaint& c) {
    return ReadWith(object, key, field, c, "a 32-bit integer", IsInt32,
                    [](const Json& v) { return v.get<int>(); });
}

bool ReadBool(const Json& object, std::string_view key, bool& field, const Complaint& c) {
    return ReadWith(
        object, key, field, c, "true or false", [](const Json& v) { return v.is_boolean(); },
        [](const Json& v) { return v.get<bool>(); });
}

bool ReadString(const Json& object, std::string_view key, std::string& field, const Complaint& c) {
    return ReadWith(object, key, field, c, "a string", IsString,
                    [](const Json& v) { return v.get<std::string>(); });
}

bool ReadInts(const Json& object, std::string_view key, std::vector<int>& field,
              const Complaint& c) {
    return ReadWith(
        object, key, field, c, "an array of 32-bit integers",
        [](const Json& v) { return IsArrayOf(v, IsInt32); },
        [](const Json& v) { return v.get<std::vector<int>>(); });
}

bool ReadStrings(const Json& object, std::string_view key, std::vector<std::string>& field,
                 const Complaint& c) {
    return ReadWith(
        object, key, field, c, "an array of strings",
        [](const Json& v) { return IsArrayOf(v, IsString); },
        [](const Json& v) { return v.get<std::vector<std::string>>(); });
}

}  // namespace

// Naming only what leaves problems null, which sends a mismatch to the log.
bool Read(const Json& object, std::string_view key, int& field, std::string_view what) {
    return ReadInt(object, key, field, {what});
}

bool Read(const Json& object, std::string_view key, bool& field, std::string_view what) {
    return ReadBool(object, key, field, {what});
}

// Calls ReadWith directly, as floats have no gathering overload to share a helper with. Whole
// numbers pass too, so 2 reads as 2.0.
bool Read(const Json& object, std::string_view key, float& field, std::string_view what) {
    return ReadWith(
        object, key, field, Complaint{what}, "a number",
        [](const Json& v) { return v.is_number(); }, [](const Json& v) { return v.get<float>(); });
}

bool Read(const Json& object, std::string_view key, std::string& field, std::string_view what) {
    return ReadString(object, key, field, {what});
}

bool Read(const Json& object, std::string_view key, std::vector<int>& field,
          std::string_view what) {
    return ReadInts(object, key, field, {what});
}

bool Read(const Json& object, std::string_view key, std::vector<std::string>& field,
          std::string_view what) {
    return ReadStrings(object, key, field, {what});
}

// The list is borrowed for this call only; lines are added after those already in it, so one list
// can collect from many reads.
bool Read(const Json& object, std::string_view key, int& field,
          std::vector<std::string>& problems) {
    return ReadInt(object, key, field, {{}, &problems});
}

bool Read(const Json& object, std::string_view key, bool& field,
          std::vector<std::string>& problems) {
    return ReadBool(object, key, field, {{}, &problems});
}

bool Read(const Json& object, std::string_view key, std::string& field,
          std::vector<std::string>& problems) {
    return ReadString(object, key, field, {{}, &problems});
}

bool Read(const Json& object, std::string_view key, std::vector<int>& field,
          std::vector<std::string>& problems) {
    return ReadInts(object, key, field, {{}, &problems});
}

bool Read(const Json& object, std::string_view key, std::vector<std::string>& field,
          std::vector<std::string>& problems) {
    return ReadStrings(object, key, field, {{}, &problems});
}

}  // namespace sevenfold::json
