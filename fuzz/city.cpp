// The city reader on any text: it either throws the one-line SettingsError or gives a city whose
// places a free drive can use (inside the walls, out of the buildings), whose street graph joins
// every junction, and on which the autopilot finds a finite way from a car to a gift.

#include "FuzzCheck.h"
#include "content/CityLayout.h"
#include "content/CityReader.h"
#include "platform/app/Settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
using rr::CityLayout;
using rr::fuzzCheck;

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void checkPlaces(const CityLayout& city) {
    for (const CityLayout::Place& p : city.giftPlaces)
        fuzzCheck(city.inside(p.position) && !city.inBuilding(p.position),
                  "a gift place a car can reach");
    for (const CityLayout::Place& p : city.carPlaces)
        fuzzCheck(city.inside(p.position) && !city.inBuilding(p.position),
                  "a car placement in the open");
    for (const CityLayout::Block& b : city.blocks)
        fuzzCheck(b.color.r >= 0.0f && b.color.r <= 1.0f && b.color.g >= 0.0f &&
                      b.color.g <= 1.0f && b.color.b >= 0.0f && b.color.b <= 1.0f,
                  "block colours from 0 to 1");
}

void checkStreets(const CityLayout& city) {
    fuzzCheck(city.graph.nodes().size() >= 2 && city.graph.connected(),
              "a street graph joining every junction");
    const glm::vec2 from = city.carPlaces[0].position;
    const glm::vec2 to = city.giftPlaces[0].position;
    const rr::DrivingLine way =
        city.graph.line({from.x, 0.0f, from.y}, {to.x, 0.0f, to.y}, {0.0f, 0.0f, 1.0f});
    fuzzCheck(std::isfinite(way.length()), "a finite way from a car to a gift");
    for (const auto& point : way.points())
        fuzzCheck(finite(point.position), "a way of finite points");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const CityLayout city = rr::CityReader::parse(text, "city.json");
        checkPlaces(city);
        checkStreets(city);
    } catch (const rr::SettingsError&) {
        // The one line start-up prints: the reader's expected answer to a bad file.
    }
    return 0;
}
