#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace rr {

// The two career modes' track sets: data/tracks/stunt/ and data/tracks/impossible/.
enum class TrackMode { Stunt, Impossible };

// One piece of a track's chain, as its file gives it. Lengths in metres, angles in degrees.
struct TrackPiece {
    enum class Kind {
        Straight,
        Ramp,     // up (rise > 0) or down (rise < 0)
        Gap,      // a jump: no road for `length`, the landing `rise` higher (negative: lower)
        Curve,    // turns by `angle`, positive to the right, on `radius`
        Banked,   // a curve whose road leans into the turn by `bank`
        Narrow,   // a thin bridge of `width`
        Hurdle,   // a straight with rotating arms sweeping in from both edges
        SpeedUp,  // the "TriggerEnter" zone
        SlowDown, // the "TriggerExit" zone
        Stunt,    // a stunt marker zone tagged "Enabler"
    };

    Kind kind = Kind::Straight;
    float length = 0.0f;
    float rise = 0.0f;
    bool lip = false; // a ramp up that ends on its slope, to throw the car over a gap
    float angle = 0.0f;
    float radius = 0.0f;
    float bank = 0.0f;
    float width = 0.0f;      // 0: the track's width
    float speed = 0.0f;      // hurdle arms: degrees per 1/60 s
    int hurdles = 1;         // pairs of arms along a hurdle piece
    float limit = 0.0f;      // km/h the driving line asks through this piece; 0: none
    bool checkpoint = false; // a checkpoint gate where the piece starts
    bool nitro = false;      // a nitro pickup halfway along
};

// A whole track: its chain and its look.
struct Track {
    std::string file; // where it was read from, for messages
    std::string name;
    float width = 8.0f;
    std::string sky = "day";
    glm::vec3 roadColor{0.32f, 0.33f, 0.36f};
    glm::vec3 sideColor{0.1f, 0.45f, 0.85f};
    std::vector<TrackPiece> pieces;

    int nitroCount() const;
};

} // namespace rr
