#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <string>

namespace rr {

class ClipLibrary;

class FollowCamera;
class Image;
class Runtime;
class SceneObject;
class VehicleControls;
class VehicleController;

// The nitro button, on the object "NOS". Held, it gives the player's car the boost torque and
// its stored nitro top speed, shows the flame effect, plays its sound and pulls the follow
// camera back; released, the stored top speed and torque come back. In the career races each
// nitro pickup fills the tank and holding drains it; an empty tank hides the button until the
// next pickup. In free drive the tank never drains.
//
// It binds itself to the Button on its own object (pointer down and up); press() and release()
// are the same for a scene that wires the button otherwise. An empty tank hides the button and
// so stops its frames: the camera then comes back in on a per-frame delayed call instead.
class Booster : public Script {
  public:
    static constexpr float boostTorque = 25000.0f;
    // Share of a full tank used per second of scaled time (a full tank lasts about 5.9 s).
    static constexpr float drainPerSecond = 0.17f;
    // The camera moves per frame, not per second.
    static constexpr float cameraPullPerFrame = 0.11f;
    static constexpr float cameraReturnPerFrame = 0.07f;
    // How much further back the camera sits while the nitro burns.
    static constexpr float cameraPullDistance = 5.0f;

    // Gives the nitro button its sound at the "Sound" setting: a whoosh as the nitro opens,
    // then the roar of the burn for as long as it lasts.
    static void addWhoosh(SceneObject& button, const ClipLibrary* clips);

    // In the game's declaration order.
    Ref<SceneObject> racer;       // holds the vehicle package's on-screen controls
    Ref<SceneObject> playerCar;   // found at start by the tag "Player"
    Ref<Image> fillNos;           // the tank: its fill is the nitro left
    Ref<Image> fillBg;            // the tank's background
    bool IsFillAmount = false;    // held: the tank drains
    bool fillZero = false;        // the tank ran empty
    bool is_Accelarator = true;   // the boost torque is still to be applied in this press
    bool iscameraMove = false;    // the camera pulls back
    float cameraPos2 = 0.0f;      // far camera distance
    Ref<SceneObject> nosPartical; // the flame effect, "NosPartical"
    float cameraPos1 = 0.0f;      // the car's normal camera distance
    Ref<SceneObject> BoostBG;     // kept for the scene data that names it
    ClipPtr whoosh;               // played over the burn at each press
    // Set by the free drive scene's builder: its tank never drains.
    bool freeDrive = false;

    // The live nitro button, or null.
    static Booster* instance(Runtime& runtime);

    // Pointer down and up on the button.
    void press();
    void release();
    // Gives the car back its stored top speed and torque.
    void switchMethodeUp();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    VehicleController* car();
    VehicleControls* controls() const;
    FollowCamera* followCamera() const;
    void findCar();
    void findFlame();
    void drain();
    void moveCamera();
    void emptyTank();
    void returnCamera();
    void endTutorialStep();
    int storedVehicle() const;
};

} // namespace rr
