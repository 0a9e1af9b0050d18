/*
 * Turns the JSON text of a track into a Track, or throws a TrackError at the first thing that does
 * not fit. The top-level fields are read through one Fields object and each piece through its own,
 * which check type and range and record the names asked for. Its noOthers call therefore has to
 * come after all the reads of that object, or a valid field would be refused. Rules that span
 * several pieces are checked last, once the whole list is there.
 */
#include "content/TrackReader.h"

#include "content/TrackError.h"
#include "platform/app/TextFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace rr {

namespace {

using Json = nlohmann::json;
using Kind = TrackPiece::Kind;

constexpr int maxNitroPickups = 20;
constexpr std::size_t maxPieces = 200;

struct KindName {
    Kind kind;
    const char* name;
};
// Used in both directions: kindOf looks up the name, nameOf the kind. A new kind needs a row here
// as well as a case in readPiece, since without the row no file could ask for it.
constexpr std::array<KindName, 10> kindNames{{
    {Kind::Straight, "straight"},
    {Kind::Ramp, "ramp"},
    {Kind::Gap, "gap"},
    {Kind::Curve, "curve"},
    {Kind::Banked, "banked"},
    {Kind::Narrow, "narrow"},
    {Kind::Hurdle, "hurdle"},
    {Kind::SpeedUp, "speedup"},
    {Kind::SlowDown, "slowdown"},
    {Kind::Stunt, "stunt"},
}};

std::string kindList() {
    std::string list;
    for (const KindName& k : kindNames)
        list += (list.empty() ? "" : ", ") + std::string(k.name);
    return list;
}

// A stream drops trailing zeros, so a message says 400 or 0.5 where std::to_string would write
// 400.000000.
std::string number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads the fields of one JSON object, each checked, and remembers which it read so that a
// misspelt field is reported rather than silently ignored.
class Fields {
  public:
    // Only a reference to the object is kept, so the JSON must outlive this reader. The prefix
    // goes straight in front of a field name, so callers end it with a colon and a space.
    Fields(const Json& object, std::string where) : json(object), where(std::move(where)) {}

    // With the prefix "t.json: piece 1: ", a straight without a length gives "t.json: piece 1:
    // length: expected a number from 4 to 400".
    [[noreturn]] void fail(const std::string& field, const std::string& expected) const {
        throw TrackError(where + field + ": expected " + expected);
    }

    const Json* find(const char* field) {
        // Noted even when the field is absent, so that noOthers can list the optional fields the
        // object could have had.
        known.push_back(field);
        const auto it = json.find(field);
        return it == json.end() ? nullptr : &*it;
    }

    float number(const char* field, float low, float high, bool required, float fallback) {
        const Json* value = find(field);
        // The message is only written for a failure: formatting numbers is most of the cost of
        // checking forty tracks at start-up.
        const auto outOfRange = [&] {
            // The qualifier is needed: inside the class, plain number means the member function.
            fail(field, "a number from " + rr::number(low) + " to " + rr::number(high));
        };
        if (!value) {
            if (required)
                outOfRange();
            // The fallback is not held to the range. An absent piece width comes back as 0
            // although 3 is the least a file may give for a straight, so 0 there means the file
            // gave none.
            return fallback;
        }
        if (!value->is_number())
            outOfRange();
        const double v = value->get<double>();
        // Both bounds are accepted. NaN needs its own test because it makes both comparisons
        // false, and checking the double comes before narrowing it to float.
        if (!std::isfinite(v) || v < low || v > high)
            outOfRange();
        return static_cast<float>(v);
    }

    int integer(const char* field, int low, int high, int fallback) {
        const Json* value = find(field);
        if (!value)
            return fallback;
        const auto outOfRange = [&] {
            fail(field,
                 "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        };
        // The test is on how the number is written: 3 passes, 3.0 is stored as a floating-point
        // value and is refused.
        if (!value->is_number_integer())
            outOfRange();
        const auto v = value->get<long long>();
        // Compared before the cast to int, which could otherwise wrap 4294967297 to an acceptable
        // 1.
        if (v < low || v > high)
            outOfRange();
        return static_cast<int>(v);
    }

    bool flag(const char* field) {
        const Json* value = find(field);
        if (!value)
            return false;
        if (!value->is_boolean())
            fail(field, "true or false");
        return value->get<bool>();
    }

    std::string text(const char* field, std::initializer_list<const char*> choices, bool required,
                     const char* fallback) {
        const Json* value = find(field);
        std::string list;
        for (const char* c : choices)
            list += (list.empty() ? "" : ", ") + std::string(c);
        if (!value) {
            if (required)
                fail(field, "one of " + list);
            return fallback;
        }
        if (value->is_string()) {
            const std::string v = value->get<std::string>();
            for (const char* c : choices)
                if (v == c)
                    return v;
        }
        // Reached by a value that is not a string as well as by an unknown word; the match is
        // exact, so "Day" is not "day".
        fail(field, "one of " + list);
    }

    glm::vec3 color(const char* field, const glm::vec3& fallback) {
        const Json* value = find(field);
        if (!value)
            return fallback;
        const std::string expected = "a colour \"#RRGGBB\"";
        if (!value->is_string())
            fail(field, expected);
        const std::string v = value->get<std::string>();
        // The digits are checked first because std::stoul would also take signs, spaces and a 0x
        // prefix, or stop early at a bad character.
        if (v.size() != 7 || v[0] != '#' ||
            !std::all_of(v.begin() + 1, v.end(),
                         [](unsigned char c) { return std::isxdigit(c) != 0; }))
            fail(field, expected);
        const unsigned long rgb = std::stoul(v.substr(1), nullptr, 16);
        // "#1E73D9" splits into 30, 115 and 217, which become about 0.118, 0.451 and 0.851.
        return glm::vec3((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) / 255.0f;
    }

    // Every field the object holds must be one that was read.
    void noOthers(const std::string& whatTakes) const {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) != known.end())
                continue;
            std::string list;
            for (const std::string& k : known)
                list += (list.empty() ? "" : ", ") + k;
            fail(it.key(), "one of the fields " + whatTakes + " takes: " + list);
        }
    }

  private:
    const Json& json;
    std::string where;
    std::vector<std::string> known;
};

// A missing type, one that is not a string and an unknown name all end in the same message, which
// lists the valid kinds.
Kind kindOf(Fields& f) {
    const Json* type = f.find("type");
    if (type && type->is_string())
        for (const KindName& k : kindNames)
            if (type->get<std::string>() == k.name)
                return k.kind;
    f.fail("type", "one of " + kindList());
}

const char* nameOf(Kind kind) {
    for (const KindName& k : kindNames)
        if (k.kind == kind)
            return k.name;
    return "";
}

// The file's angle has no sign; the direction comes from "turn" alone. A right turn of 90 gives
// 90, a left turn of 90 gives -90.
float signedTurn(Fields& f) {
    const bool right = f.text("turn", {"left", "right"}, true, "") == "right";
    const float angle = f.number("angle", 5.0f, 360.0f, true, 0.0f);
    return right ? angle : -angle;
}

TrackPiece readPiece(const Json& json, const std::string& where) {
    if (!json.is_object())
        throw TrackError(where + "expected an object with a \"type\"");
    Fields f(json, where);
    TrackPiece p;
    p.kind = kindOf(f);
    switch (p.kind) {
    case Kind::Straight:
        p.length = f.number("length", 4.0f, 400.0f, true, 0.0f);
        p.width = f.number("width", 3.0f, 20.0f, false, 0.0f);
        break;
    case Kind::Ramp:
        p.length = f.number("length", 8.0f, 120.0f, true, 0.0f);
        p.rise = f.number("rise", -30.0f, 30.0f, true, 0.0f);
        // The range above includes the values around 0, so 0.3 and -0.3 have to be refused here.
        if (std::abs(p.rise) < 0.5f)
            f.fail("rise", "at least 0.5 up or down (a flat piece is a straight)");
        p.lip = f.flag("lip");
        if (p.lip && p.rise < 0.0f)
            f.fail("lip", "false on a ramp down (only a ramp up throws the car)");
        p.width = f.number("width", 3.0f, 20.0f, false, 0.0f);
        break;
    case Kind::Gap:
        p.length = f.number("length", 2.0f, 60.0f, true, 0.0f);
        p.rise = f.number("rise", -20.0f, 10.0f, false, 0.0f);
        break;
    case Kind::Curve:
    case Kind::Banked:
        p.angle = signedTurn(f);
        p.radius = f.number("radius", 10.0f, 300.0f, true, 0.0f);
        // Asked for only on a banked piece, so a "bank" on a plain curve is refused by noOthers
        // below.
        if (p.kind == Kind::Banked)
            p.bank = f.number("bank", 5.0f, 40.0f, true, 0.0f);
        p.width = f.number("width", 3.0f, 20.0f, false, 0.0f);
        break;
    case Kind::Narrow:
        p.length = f.number("length", 5.0f, 400.0f, true, 0.0f);
        p.width = f.number("width", 2.5f, 6.0f, true, 0.0f);
        break;
    case Kind::Hurdle:
        p.length = f.number("length", 10.0f, 200.0f, true, 0.0f);
        p.speed = f.number("speed", 0.5f, 20.0f, true, 0.0f);
        p.hurdles = f.integer("hurdles", 1, 5, 1);
        p.width = f.number("width", 4.0f, 20.0f, false, 0.0f);
        break;
    case Kind::SpeedUp:
    case Kind::SlowDown:
    case Kind::Stunt:
        p.length = f.number("length", 4.0f, 60.0f, true, 0.0f);
        p.width = f.number("width", 3.0f, 20.0f, false, 0.0f);
        break;
    }
    // These three are open to every kind, gaps included.
    p.checkpoint = f.flag("checkpoint");
    p.nitro = f.flag("nitro");
    p.limit = f.number("limit", 10.0f, 400.0f, false, 0.0f);
    // What counts as known depends on the case taken above: a "width" on a gap is an error, though
    // a straight takes one.
    f.noOthers(std::string("a ") + nameOf(p.kind) + " piece");
    return p;
}

// A gap may not come first, last or next to another gap. In straight, gap, gap, straight the error
// names piece 2, whose next piece is not road.
void checkChain(const Track& track) {
    const auto& pieces = track.pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].kind != Kind::Gap)
            continue;
        const bool roadBefore = i > 0 && pieces[i - 1].kind != Kind::Gap;
        const bool roadAfter = i + 1 < pieces.size() && pieces[i + 1].kind != Kind::Gap;
        if (!roadBefore || !roadAfter)
            throw TrackError(track.file + ": piece " + std::to_string(i + 1) +
                             ": type: expected road before and after a gap");
    }
    if (const int n = track.nitroCount(); n > maxNitroPickups)
        throw TrackError(track.file + ": nitro: expected at most " +
                         std::to_string(maxNitroPickups) + " pickups, found " + std::to_string(n));
}

} // namespace

Track TrackReader::parse(std::string_view text, const std::string& file) {
    // The last argument turns exceptions off: a syntax error gives a discarded value, which
    // becomes a TrackError like the other faults. The value must stay alive and unchanged while
    // the pieces are read, since Fields and the found pointers refer into it.
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded())
        throw TrackError(file + ": expected a JSON object (the file does not parse)");
    if (!json.is_object())
        throw TrackError(file + ": expected a JSON object");
    Track track;
    track.file = file;
    Fields f(json, file + ": ");
    const Json* name = f.find("name");
    // The type is tested before the text is taken, because get would throw the JSON library's own
    // exception on a number.
    if (!name || !name->is_string() || name->get<std::string>().empty())
        f.fail("name", "a non-empty text");
    track.name = name->get<std::string>();
    // The track's own initial value is the fallback, so an absent field leaves it as it was; the
    // two colours work the same way.
    track.width = f.number("width", 4.0f, 20.0f, false, track.width);
    track.sky = f.text("sky", {"day", "dusk", "night", "dawn"}, false, "day");
    track.roadColor = f.color("road", track.roadColor);
    track.sideColor = f.color("side", track.sideColor);
    const Json* pieces = f.find("pieces");
    // The size is checked before any piece is read, so an overlong list fails at once.
    if (!pieces || !pieces->is_array() || pieces->empty() || pieces->size() > maxPieces)
        f.fail("pieces", "an array of 1 to " + std::to_string(maxPieces) + " pieces");
    // Called before the pieces are read, so an unknown top-level field is reported ahead of a
    // fault inside a piece.
    f.noOthers("a track");
    for (std::size_t i = 0; i < pieces->size(); ++i)
        track.pieces.push_back(
            readPiece((*pieces)[i], file + ": piece " + std::to_string(i + 1) + ": "));
    checkChain(track);
    return track;
}

Track TrackReader::read(const std::filesystem::path& file) {
    std::string text, error;
    // The error text is set after the word "it" in the message, so it has to read on from there.
    if (!TextFile::read(file, TextFile::kSettingsLimit, text, error))
        throw TrackError(file.string() + ": expected a track file (it " + error + ")");
    return parse(text, file.string());
}

} // namespace rr
