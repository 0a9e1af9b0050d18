#pragma once

#include "content/CityLayout.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace rr {

// Reads the city file and checks every field, so that a broken city stops the game at start-up
// with one line naming the file and the field ("data/city.json: blocks[3].size: expected ...")
// rather than a gift box inside a wall or a car that spawns in a building.
//
//     { "name": "Harbour Heights", "halfExtent": [160, 160], "wallHeight": 4,
//       "streets": [ { "from": [-150, 0], "to": [150, 0], "width": 14 }, ... ],
//       "blocks": [ { "center": [30, 30], "size": [20, 24], "height": 18, "color": "#8A9BB0" } ],
//       "ramps": [ { "position": [12, 12], "heading": 45, "size": [6, 1.6, 10] } ],
//       "plaza": { "center": [0, 0], "size": [40, 40] },
//       "giftPlaces": [ { "position": [0, 120], "heading": 0 }, ... three ],
//       "cars": [ { "position": [0, -30], "heading": 0 }, ... ten ],
//       "streetGraph": { "nodes": [ { "name": "C3", "position": [0, 0] }, ... ],
//                        "links": [ ["C3", "C4"], ... ] } }
//
// Throws SettingsError.
class CityReader {
  public:
    static CityLayout parse(std::string_view text, const std::string& file);
    static CityLayout read(const std::filesystem::path& file);
};

} // namespace rr
