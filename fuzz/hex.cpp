// The paint code parser (hexColorGetter::HexToColor) against the rule it documents, and the two
// "#RRGGBB" readers of the data files (track and city colours) against it: every code they
// accept the paint parser accepts, with the same colour, and a parsed colour written back out
// reads the same again.

#include "FuzzCheck.h"
#include "content/CityReader.h"
#include "content/TrackError.h"
#include "content/TrackReader.h"
#include "garage/hexColorGetter.h"
#include "platform/app/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

namespace {
using rr::Color32;
using rr::fuzzCheck;
using rr::hexColorGetter;
using Json = nlohmann::json;

bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// The documented rule: what hexRegex matches, less the seven-digit texts it also lets through.
void checkAgainstTheRegex(std::string_view text, bool parsed) {
    static const std::regex rule{std::string(hexColorGetter::hexRegex)};
    const std::string s(text);
    const std::size_t digits = s.size() - (!s.empty() && s.front() == '#' ? 1 : 0);
    const bool expected = std::regex_match(s, rule) && digits != 7;
    fuzzCheck(parsed == expected, "HexToColor accepts exactly what hexRegex documents");
}

void checkRoundTrip(const Color32& color) {
    Color32 again;
    fuzzCheck(hexColorGetter::HexToColor(hexColorGetter::ColorToHex(color, true), again) &&
                  again == color,
              "a colour written with its alpha reads back the same");
    fuzzCheck(hexColorGetter::HexToColor(hexColorGetter::ColorToHex(color, false), again) &&
                  again.r == color.r && again.g == color.g && again.b == color.b && again.a == 255,
              "a colour written without alpha reads back opaque");
}

std::optional<glm::vec3> trackColour(const std::string& code) {
    const Json track = {{"name", "Fuzz"},
                        {"road", code},
                        {"pieces", Json::array({{{"type", "straight"}, {"length", 40}}})}};
    try {
        return rr::TrackReader::parse(track.dump(), "t.json").roadColor;
    } catch (const rr::TrackError&) {
        return std::nullopt;
    }
}

const Json& shippedCity() {
    static const Json city = [] {
        std::ifstream in(std::string(RR_SOURCE_DIR) + "/data/city.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return Json::parse(text.str());
    }();
    return city;
}

std::optional<glm::vec3> cityColour(const std::string& code) {
    Json city = shippedCity();
    city["blocks"][0]["color"] = code;
    try {
        return rr::CityReader::parse(city.dump(), "city.json").blocks.front().color;
    } catch (const rr::SettingsError&) {
        return std::nullopt;
    }
}

// A data file's colour is a paint code of exactly "#" and six digits.
void checkDataReader(const std::string& code, const std::optional<glm::vec3>& read,
                     const char* what) {
    Color32 paint;
    const bool paintParses =
        code.size() == 7 && code.front() == '#' && hexColorGetter::HexToColor(code, paint);
    fuzzCheck(read.has_value() == paintParses, what);
    if (read) {
        const glm::vec4 expected = paint.toVec4();
        fuzzCheck(read->r == expected.r && read->g == expected.g && read->b == expected.b, what);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Color32 color{1, 2, 3, 4};
    const bool parsed = hexColorGetter::HexToColor(text, color);
    fuzzCheck(parsed || color == Color32{}, "a code that does not parse gives all zeros");
    if (parsed)
        checkRoundTrip(color);
    // The regex and the data files only for short texts: that is where codes are told apart,
    // and it keeps each run fast.
    if (size <= 32)
        checkAgainstTheRegex(text, parsed);
    if (size <= 12 && printable(text)) {
        const std::string code(text);
        checkDataReader(code, trackColour(code), "a track colour reads as its paint code");
        checkDataReader(code, cityColour(code), "a city colour reads as its paint code");
    }
    return 0;
}
