/*
 * Turns JSON text into a CityLayout in one pass, each field going through a small checking helper
 * that reports a bad value through Node::fail. The order of the steps matters: the half extents
 * come first because blocks, ramps, places and junctions are tested against them, and the blocks
 * come before the gift and car places, which must stand outside them. The layout is returned only
 * once every part has passed. Reading from a file ends in the same parse.
 */
#include "content/CityReader.h"

#include "platform/app/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace rr {

namespace {
using Node = Settings::Node;

// Whatever the size of the city, nothing in it is farther out than this or taller than that.
constexpr double farthest = 5000.0;
constexpr double tallest = 500.0;
// Junction names are looked up one by one and the graph's check that every junction is reached
// walks every link from each junction, so their numbers are capped far above any real city's
// (the shipped one has 25 and 40) to keep a huge file from taking minutes.
constexpr std::size_t mostJunctions = 1000;
constexpr std::size_t mostLinks = 4000;

// Both ends of the range are allowed. The helper counts on fail not returning: the value is
// fetched right after the check that the key exists and holds a number.
double numberIn(const Node& n, const std::string& key, double low, double high,
                const std::string& expected) {
    if (!n.has(key) || !n.raw().at(key).is_number())
        n.fail(key, expected);
    const double v = n.raw().at(key).get<double>();
    // A NaN is neither below low nor above high, so the two comparisons alone would let it
    // through.
    if (!std::isfinite(v) || v < low || v > high)
        n.fail(key, expected);
    return v;
}

// Above 0 means at least 0.001 here, so that nothing gets a thickness too small to use; 0.0005 is
// refused.
double positive(const Node& n, const std::string& key, double high) {
    char expected[96];
    std::snprintf(expected, sizeof expected, "a number above 0 and at most %g", high);
    return numberIn(n, key, 1e-3, high, expected);
}

// A fixed-length list of numbers, each from low to high.
template <int N>
glm::vec<N, float> numbers(const Node& n, const std::string& key, double low, double high,
                           const std::string& expected) {
    // The length must match exactly, as the loop below indexes the list from 0 to N - 1.
    if (!n.has(key) || !n.raw().at(key).is_array() || n.raw().at(key).size() != N)
        n.fail(key, expected);
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
        const auto& v = n.raw().at(key).at(static_cast<std::size_t>(i));
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low ||
            v.get<double>() > high)
            n.fail(key, expected);
        out[i] = static_cast<float>(v.get<double>());
    }
    return out;
}

glm::vec2 point(const Node& n, const std::string& key) {
    return numbers<2>(n, key, -farthest, farthest, "[x, z] in metres");
}

// A size may be twice the farthest coordinate, because it spans both sides of its centre: from
// -5000 to 5000 is 10000 m.
glm::vec2 extent(const Node& n, const std::string& key) {
    return numbers<2>(n, key, 0.1, 2.0 * farthest, "[east-west, north-south] above 0 in metres");
}

// Exactly "#" and six hex digits: scanf's %x would also take a sign, blanks or "0x" ("#-00001",
// "#0x1234"), which are not colours.
glm::vec3 colour(const Node& n, const std::string& key) {
    const std::string text = n.text(key);
    unsigned value = 0;
    const char* digits = text.c_str() + 1;
    // The length test has to come first: || stops at the first failure, so the six digits are read
    // only when they are there.
    if (text.size() != 7 || text[0] != '#' ||
        !std::all_of(text.begin() + 1, text.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; }) ||
        std::from_chars(digits, digits + 6, value, 16).ptr != digits + 6)
        n.fail(key, "a colour \"#RRGGBB\"");
    // Red sits in the top byte and blue in the lowest: "#8A9BB0" gives 138, 155 and 176, which
    // become about 0.54, 0.61 and 0.69.
    return glm::vec3((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF) / 255.0f;
}

float heading(const Node& n) {
    return static_cast<float>(numberIn(n, "heading", -360.0, 360.0, "degrees from -360 to 360"));
}

// Something the player drives to or starts from: inside the walls and out of the buildings.
CityLayout::Place place(const CityLayout& city, const Node& n) {
    // The city must already hold its half extents and blocks; with the blocks still unread, a
    // place within a building would pass.
    CityLayout::Place p{point(n, "position"), heading(n)};
    if (!city.inside(p.position))
        n.fail("position", "a place inside the city's walls");
    if (city.inBuilding(p.position))
        n.fail("position", "a place outside every building");
    return p;
}

void readStreets(CityLayout& city, const Node& top) {
    const std::size_t count = top.arraySize("streets");
    if (count == 0)
        top.fail("streets", "at least one street");
    for (std::size_t i = 0; i < count; ++i) {
        const Node s = top.arrayItem("streets", i);
        // Braces evaluate their values from left to right, so with several bad fields the first
        // one in this order is reported.
        CityLayout::Street street{point(s, "from"), point(s, "to"),
                                  static_cast<float>(positive(s, "width", 100.0))};
        // This also rules out two equal ends, so the street's direction can be normalized.
        if (glm::length(street.to - street.from) < 1.0f)
            s.fail("to", "an end at least 1 m from the start");
        city.streets.push_back(street);
    }
}

void readBlocks(CityLayout& city, const Node& top) {
    const std::size_t count = top.arraySize("blocks");
    for (std::size_t i = 0; i < count; ++i) {
        const Node b = top.arrayItem("blocks", i);
        CityLayout::Block block{point(b, "center"), extent(b, "size"),
                                static_cast<float>(positive(b, "height", tallest)),
                                colour(b, "color")};
        // Two opposite corners are enough, since block and walls are both aligned to the axes.
        // With a half extent of 160, a block centred on 150 may be 20 wide (its edge at 160 still
        // counts as inside) but not 22.
        if (!city.inside(block.center - 0.5f * block.size) ||
            !city.inside(block.center + 0.5f * block.size))
            b.fail("size", "a block that stays inside the city's walls");
        city.blocks.push_back(block);
    }
}

void readRamps(CityLayout& city, const Node& top) {
    const std::size_t count = top.arraySize("ramps");
    for (std::size_t i = 0; i < count; ++i) {
        const Node r = top.arrayItem("ramps", i);
        CityLayout::Ramp ramp{
            point(r, "position"), heading(r),
            numbers<3>(r, "size", 0.1, 100.0, "[width, height, length] above 0 in metres")};
        if (!city.inside(ramp.position))
            r.fail("position", "a place inside the city's walls");
        city.ramps.push_back(ramp);
    }
}

void readPlaces(CityLayout& city, const Node& top) {
    const std::string counts[] = {"exactly 3 gift places", "exactly 10 car placements"};
    // The places go into arrays of fixed size, so each count is checked before its loop starts to
    // index them.
    if (top.arraySize("giftPlaces") != CityLayout::giftPlaceCount)
        top.fail("giftPlaces", counts[0]);
    for (std::size_t i = 0; i < CityLayout::giftPlaceCount; ++i)
        city.giftPlaces[i] = place(city, top.arrayItem("giftPlaces", i));
    if (top.arraySize("cars") != CityLayout::carPlaceCount)
        top.fail("cars", counts[1]);
    for (std::size_t i = 0; i < CityLayout::carPlaceCount; ++i)
        city.carPlaces[i] = place(city, top.arrayItem("cars", i));
}

// Junctions are added before links are read, because a link names its ends and is stored by their
// indices in the graph.
void readGraph(CityLayout& city, const Node& top) {
    const Node graph = top.child("streetGraph");
    const std::size_t nodes = graph.arraySize("nodes");
    if (nodes < 2 || nodes > mostJunctions)
        graph.fail("nodes", "2 to " + std::to_string(mostJunctions) + " junctions");
    for (std::size_t i = 0; i < nodes; ++i) {
        const Node n = graph.arrayItem("nodes", i);
        const std::string name = n.text("name");
        // The graph's find is taken to return the number of nodes for an unknown name, so any
        // other result means the name was added before.
        if (name.empty() || city.graph.find(name) != city.graph.nodes().size())
            n.fail("name", "a junction name used once");
        const glm::vec2 at = point(n, "position");
        if (!city.inside(at))
            n.fail("position", "a junction inside the city's walls");
        // The second ground coordinate becomes z, and the junction lies at height 0.
        city.graph.addNode(name, {at.x, 0.0f, at.y});
    }
    const std::size_t links = graph.arraySize("links");
    if (links == 0 || links > mostLinks)
        graph.fail("links", "1 to " + std::to_string(mostLinks) + " links");
    std::set<std::pair<std::size_t, std::size_t>> seen;
    for (std::size_t i = 0; i < links; ++i) {
        const Node l = graph.arrayItem("links", i);
        const auto& pair = l.raw();
        const std::string expected = "two different junction names";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            l.fail("", expected);
        const std::size_t a = city.graph.find(pair[0].get<std::string>());
        const std::size_t b = city.graph.find(pair[1].get<std::string>());
        // All junctions are in the graph by now, so the count from the file equals the graph's
        // size, which is what find gives for an unknown name.
        if (a == nodes || b == nodes)
            l.fail("", "names of junctions listed in nodes");
        // The smaller index goes first, so a link from 3 to 4 and one from 4 to 3 both become (3,
        // 4) and the second is refused. A false from the graph's own link is reported in the same
        // way.
        if (!seen.insert({std::min(a, b), std::max(a, b)}).second || !city.graph.link(a, b))
            l.fail("", expected + ", linked once");
    }
    // This can be judged only after the last link, as a half-linked graph would look broken.
    if (!city.graph.connected())
        graph.fail("links", "links that join every junction to every other");
}
} // namespace

CityLayout CityReader::parse(std::string_view text, const std::string& file) {
    const Settings settings = Settings::fromText(text, file);
    const Node top = settings.top();
    CityLayout city;
    city.name = top.text("name");
    city.halfExtent = numbers<2>(top, "halfExtent", 20.0, farthest,
                                 "[east-west, north-south] half sizes from 20 to 5000 m");
    city.wallHeight = static_cast<float>(positive(top, "wallHeight", 50.0));
    readStreets(city, top);
    readBlocks(city, top);
    readRamps(city, top);
    const Node plaza = top.child("plaza");
    city.plaza = {point(plaza, "center"), extent(plaza, "size")};
    readPlaces(city, top);
    readGraph(city, top);
    return city;
}

CityLayout CityReader::read(const std::filesystem::path& file) {
    const Settings settings = Settings::load(file);
    // The loaded tree is written out as text and parsed again, so both ways in share the same
    // checks.
    return parse(settings.root().dump(), file.string());
}

} // namespace rr
