#pragma once

#include "scenes/GarageKit.h"

namespace rr {

class Runtime;

// The garage's 3D showroom: its sky and light, the floor and the turntable, the camera, the stand
// the showroom car slides to, one template per offered car, and the music and click sound.
class ShowroomWorld {
  public:
    static void build(garagekit::Garage& g);
    static void audio(garagekit::Garage& g, Runtime& runtime);
};

} // namespace rr
