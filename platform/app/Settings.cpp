/*
 * Parses a JSON settings text into a document and reads typed values from it through Node views.
 * Each accessor finds its field, checks the JSON type and only then converts, so a wrong value
 * ends in a SettingsError that names the field's path. Nodes point into the Settings object
 * instead of copying it, so that object must stay alive and in place while they are used.
 */
#include "platform/app/Settings.h"

#include "platform/app/TextFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace rr {

Settings Settings::load(const std::filesystem::path& file) {
    std::string text, error;
    if (!TextFile::read(file, TextFile::kSettingsLimit, text, error))
        throw SettingsError(file.string() + ": file: expected a readable settings file (it " +
                            error + ")");
    return fromText(text, file.string());
}

Settings Settings::fromText(std::string_view text, std::string sourceName) {
    Settings settings;
    settings.sourceName = std::move(sourceName);
    try {
        settings.document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SettingsError(settings.sourceName + ": byte " + std::to_string(e.byte) +
                            ": expected well-formed JSON");
    } catch (const nlohmann::json::out_of_range&) {
        // The parser's one other failure: a number such as 1e999 that no double holds.
        throw SettingsError(settings.sourceName +
                            ": a number: expected one no larger than a double holds");
    }
    // Well-formed JSON such as [1] gets this far and is refused here, so the top node is an object
    // for every Settings that fromText returns.
    if (!settings.document.is_object())
        throw SettingsError(settings.sourceName + ": top level: expected an object");
    return settings;
}

// Under "ads", the key "sequences" gives "ads.sequences"; a key that starts with a bracket is
// joined without the dot.
std::string Settings::Node::pathOf(std::string_view key) const {
    if (fieldPath.empty())
        return std::string(key);
    if (!key.empty() && key.front() == '[')
        return fieldPath + std::string(key);
    return fieldPath + "." + std::string(key);
}

// An empty key blames the node itself, which is how at() reports a bad index. This always throws,
// so the accessors can use the value right after their check.
void Settings::Node::fail(std::string_view key, std::string_view expected) const {
    std::string where = key.empty() ? fieldPath : pathOf(key);
    if (where.empty())
        where = "top level";
    throw SettingsError(owner->sourceName + ": " + where + ": expected " + std::string(expected));
}

// A field whose value is null still counts as present; a node that is not an object has no fields.
bool Settings::Node::has(std::string_view key) const {
    return value->is_object() && value->contains(key);
}

// The presence check must come first, because the const operator[] of the JSON library does not
// handle a missing key.
const nlohmann::json& Settings::Node::field(std::string_view key, std::string_view expected) const {
    if (!value->is_object() || !value->contains(key))
        fail(key, expected);
    return (*value)[std::string(key)];
}

Settings::Node Settings::Node::child(std::string_view key) const {
    const nlohmann::json& v = field(key, "an object");
    if (!v.is_object())
        fail(key, "an object");
    return Node(*owner, v, pathOf(key));
}

std::size_t Settings::Node::arraySize(std::string_view key) const {
    const nlohmann::json& v = field(key, "an array");
    if (!v.is_array())
        fail(key, "an array");
    return v.size();
}

Settings::Node Settings::Node::arrayItem(std::string_view key, std::size_t index) const {
    const nlohmann::json& v = field(key, "an array");
    if (!v.is_array() || index >= v.size())
        fail(key, "an array with an entry " + std::to_string(index));
    return Node(*owner, v[index], pathOf(key) + "[" + std::to_string(index) + "]");
}

Settings::Node Settings::Node::at(std::size_t index) const {
    if (!value->is_array() || index >= value->size())
        fail("", "an array with an entry " + std::to_string(index));
    return Node(*owner, (*value)[index], fieldPath + "[" + std::to_string(index) + "]");
}

std::string Settings::Node::text(std::string_view key) const {
    const nlohmann::json& v = field(key, "a text");
    if (!v.is_string())
        fail(key, "a text");
    return v.get<std::string>();
}

int Settings::Node::integer(std::string_view key) const {
    return integer(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// With low 0 and high 10, the value 11 is stopped by the unsigned comparison and -1 by the range
// check after the conversion. A value written 3.0 is refused too, since the parser stores it as a
// floating-point number.
int Settings::Node::integer(std::string_view key, int low, int high) const {
    const std::string expected =
        "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    const nlohmann::json& v = field(key, expected);
    // Above the range of long long, an unsigned number would wrap to a negative one.
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() &&
         v.get<unsigned long long>() > static_cast<unsigned long long>(high)))
        fail(key, expected);
    const auto n = v.get<long long>();
    if (n < low || n > high)
        fail(key, expected);
    return static_cast<int>(n);
}

double Settings::Node::number(std::string_view key) const {
    const nlohmann::json& v = field(key, "a number");
    // Whole numbers pass as well. The type test runs first because get<double>() on a text would
    // throw the library's own exception instead of a SettingsError.
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        fail(key, "a number");
    return v.get<double>();
}

bool Settings::Node::flag(std::string_view key) const {
    const nlohmann::json& v = field(key, "true or false");
    if (!v.is_boolean())
        fail(key, "true or false");
    return v.get<bool>();
}

} // namespace rr
