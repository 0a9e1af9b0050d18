#pragma once

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

namespace rr {

// The look of one car, in metres in the car's space (x right, y up, z forward, the origin at
// the middle of the body box), and the meshes made from it: a body lofted through bevelled
// sections along the car (the bonnet and boot curving down to the nose and tail), a glasshouse
// with its pillars and roof, wheel arches, bumpers, grille, lights, the wing and the extras of
// the car; and a wheel with a rounded tyre and a spoked rim, so that its turning shows.
class CarBodyMesh {
  public:
    enum class Wing { None, Lip, High };
    enum class Extra { None, Stripes, PickupBed, RallyBar, Intakes };
    enum class Lamps { Round, Slim };
    enum class TailLamps { Tall, Pair, Bar };

    // Material slots of the body: the paint is slot 0, as the paint scripts expect.
    enum Slot { Paint, Glass, Trim, HeadLight, TailLight, Stripe, SlotCount };
    // Material slots of the wheel.
    enum WheelSlot { Tyre, Rim };

    struct Shape {
        glm::vec3 body;   // width, height, length of the body box
        float noseLength; // the bonnet curves down to the nose over this length
        float tailLength; // the boot curves down to the tail over this length
        float noseDrop;   // how far the nose's top sits below the deck, as a share of the height
        float tailDrop;
        glm::vec3 cabin;  // width, height, length of the roof of the glasshouse
        float cabinZ;     // centre of the roof along the car
        float screenRake; // length of the sloping windscreen ahead of the roof
        float rearRake;   // length of the rear window behind it (long: a fastback)
        float roundness;  // 0: crisp edges, 1: the shoulders rounded off
        float tumblehome; // how far the side windows lean in at the roof
        Wing wing;
        Extra extra;
        Lamps lamps;
        TailLamps tailLamps;
        float wheelRadius;
        float wheelWidth;
        float frontAxle; // z of the axles
        float rearAxle;
        float wheelX; // x of the wheels' middles (either side)
        float wheelY; // y of the wheels' middles at rest
    };

    static Mesh body(const Shape& shape);
    static Mesh wheel(const Shape& shape);
    // The deck's height (the top of the body between bonnet and boot), where the glasshouse,
    // stripes and bed stand.
    static float deck(const Shape& shape) { return shape.body.y * 0.5f; }
};

} // namespace rr
