/*
 * Holds the city reader to two promises: the shipped data/city.json gives a usable layout, and a
 * damaged city is refused with a message that names the file and the field. The error cases start
 * from the shipped JSON, spoil one thing in it, turn it back into text and parse that, so the
 * spoiled spot is the only thing the reader can object to. This works only while the shipped city
 * itself is valid.
 */
#include "content/CityReader.h"
#include "platform/app/Settings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace rr {
namespace {

using json = nlohmann::json;

// Returns the raw JSON tree, not a CityLayout, so that a case can edit it before the reader sees
// it.
json shippedCity() {
    std::ifstream in(std::string(RR_SOURCE_DIR) + "/data/city.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Turns the outcome of a parse into text to compare. A city that is accepted gives "(no error)",
// which matches no expected message, and an exception of another type passes through and fails the
// test.
std::string errorOf(const std::string& text) {
    try {
        CityReader::parse(text, "city.json");
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CityReader, TheShippedCityHasItsPlacesAndAConnectedStreetGraph) {
    const CityLayout city = CityReader::read(std::string(RR_SOURCE_DIR) + "/data/city.json");
    EXPECT_FALSE(city.streets.empty());
    EXPECT_GT(city.blocks.size(), 20u);
    EXPECT_GE(city.ramps.size(), 2u);
    EXPECT_GT(city.plaza.size.x, 0.0f);
    EXPECT_TRUE(city.graph.connected());
    // A gift must be reachable by car, so its place has to lie within the walls and clear of the
    // buildings.
    for (const CityLayout::Place& p : city.giftPlaces) {
        EXPECT_TRUE(city.inside(p.position));
        EXPECT_FALSE(city.inBuilding(p.position));
    }
    // Ten different places, so no two cars would stand in each other.
    for (std::size_t i = 0; i < city.carPlaces.size(); ++i)
        for (std::size_t j = i + 1; j < city.carPlaces.size(); ++j)
            EXPECT_GT(glm::length(city.carPlaces[i].position - city.carPlaces[j].position), 3.0f)
                << i << " and " << j;
}

TEST(CityReader, ABrokenCityNamesTheFileAndTheField) {
    using Edit = std::function<void(json&)>;
    // The edits index into the shipped city, so it needs at least three streets, two blocks, five
    // cars and so on. On a shorter array, nlohmann's operator[] fills up with nulls, and the case
    // would test something else.
    const struct {
        const char* what;
        Edit edit;
        const char* message;
    } cases[] = {
        {"no streets", [](json& c) { c.erase("streets"); },
         "city.json: streets: expected an array"},
        {"a street of no width", [](json& c) { c["streets"][2]["width"] = 0; },
         "city.json: streets[2].width: expected a number above 0"},
        {"a street that ends where it starts",
         [](json& c) { c["streets"][0]["to"] = c["streets"][0]["from"]; },
         "city.json: streets[0].to: expected an end at least 1 m from the start"},
        {"a colour that is not one", [](json& c) { c["blocks"][0]["color"] = "red"; },
         "city.json: blocks[0].color: expected a colour \"#RRGGBB\""},
        // Signs, blanks and a "0x" are not hex digits, though scanf's %x reads them.
        {"a colour with a sign", [](json& c) { c["blocks"][0]["color"] = "#-00001"; },
         "city.json: blocks[0].color: expected a colour \"#RRGGBB\""},
        {"a colour with blanks", [](json& c) { c["blocks"][0]["color"] = "# +1234"; },
         "city.json: blocks[0].color: expected a colour \"#RRGGBB\""},
        {"a colour in C's hex", [](json& c) { c["blocks"][0]["color"] = "#0x1234"; },
         "city.json: blocks[0].color: expected a colour \"#RRGGBB\""},
        {"a building through the wall",
         [](json& c) {
             // Only the centre moves, yet the message names the size: a block that does not fit is
             // reported under that field.
             c["blocks"][1]["center"] = {158, 0};
         },
         "city.json: blocks[1].size: expected a block that stays inside the city's walls"},
        {"a ramp with two sizes",
         [](json& c) {
             c["ramps"][0]["size"] = {6, 2};
         },
         "city.json: ramps[0].size: expected [width, height, length]"},
        {"two gift places", [](json& c) { c["giftPlaces"].erase(2); },
         "city.json: giftPlaces: expected exactly 3 gift places"},
        {"a gift outside the walls",
         [](json& c) {
             c["giftPlaces"][1]["position"] = {0, 400};
         },
         "city.json: giftPlaces[1].position: expected a place inside the city's walls"},
        {"a car inside a building",
         [](json& c) { c["cars"][4]["position"] = c["blocks"][0]["center"]; },
         "city.json: cars[4].position: expected a place outside every building"},
        {"a heading as text", [](json& c) { c["cars"][0]["heading"] = "north"; },
         "city.json: cars[0].heading: expected degrees from -360 to 360"},
        {"a junction named twice",
         [](json& c) {
             c["streetGraph"]["nodes"][1]["name"] = c["streetGraph"]["nodes"][0]["name"];
         },
         "city.json: streetGraph.nodes[1].name: expected a junction name used once"},
        // A graph of any size is read in bounded time: past these caps it is refused at once.
        {"one junction",
         [](json& c) {
             // The new array copies the first junction before it replaces the old list.
             json& nodes = c["streetGraph"]["nodes"];
             nodes = json::array({nodes[0]});
         },
         "city.json: streetGraph.nodes: expected 2 to 1000 junctions"},
        {"a junction too many",
         [](json& c) {
             // The city has junctions of its own already, so 1000 more always pass the cap.
             for (int i = 0; i < 1000; ++i)
                 c["streetGraph"]["nodes"].push_back(
                     {{"name", "N" + std::to_string(i)}, {"position", {0, 0}}});
         },
         "city.json: streetGraph.nodes: expected 2 to 1000 junctions"},
        {"a link too many",
         [](json& c) {
             json& links = c["streetGraph"]["links"];
             // Stops at 4001 links, one past the cap. The added ones repeat the first link, which
             // is an error too, so the expected message also shows that the count is checked
             // before duplicates.
             while (links.size() <= 4000)
                 links.push_back(links[0]);
         },
         "city.json: streetGraph.links: expected 1 to 4000 links"},
        {"a link to nowhere", [](json& c) { c["streetGraph"]["links"][0][1] = "Z9"; },
         "city.json: streetGraph.links[0]: expected names of junctions listed in nodes"},
        {"a junction linked to itself",
         [](json& c) { c["streetGraph"]["links"][0][1] = c["streetGraph"]["links"][0][0]; },
         "city.json: streetGraph.links[0]: expected two different junction names, linked once"},
        {"a junction cut off",
         [](json& c) {
             // Drops the links that touch A1 but leaves A1 among the nodes. The remaining links
             // are valid one by one, and only the check of the whole graph can find the fault.
             json kept = json::array();
             for (const json& l : c["streetGraph"]["links"])
                 if (l[0] != "A1" && l[1] != "A1")
                     kept.push_back(l);
             c["streetGraph"]["links"] = kept;
         },
         "city.json: streetGraph.links: expected links that join every junction to every other"},
    };
    for (const auto& c : cases) {
        // Loaded afresh for each case, because the edit changes the tree in place.
        json city = shippedCity();
        c.edit(city);
        const std::string error = errorOf(city.dump());
        // rfind with position 0 finds the message only at the very start, so the reader may add
        // details after it. The next check keeps the whole error on one line.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
    // The text is 14 bytes long and breaks off after the comma, so the parser fails at byte 15,
    // one past the end.
    EXPECT_EQ(errorOf("{\"name\": \"x\", "), "city.json: byte 15: expected well-formed JSON");
}

} // namespace
} // namespace rr
