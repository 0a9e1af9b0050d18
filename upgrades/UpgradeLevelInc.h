#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"
#include "shell/StoreKey.h"

#include <string_view>
#include <vector>

namespace rr {

class Image;

// The rows of level marks beside each car's four attributes: mark k of a row shows level k
// (0 = not upgraded, up to 4). Shows the stored levels when the scene is created and moves a row
// one mark up on a click with enough coins. Charges nothing and leaves the step counters alone:
// the level keys are its own.
class UpgradeLevelInc : public Script {
  public:
    static constexpr int maxLevel = 4;
    static constexpr int cars = 10;

    using Row = std::vector<Ref<Image>>;

    Row speedLevel0, speedLevel1, speedLevel2, speedLevel3, speedLevel4;
    Row speedLevel5, speedLevel6, speedLevel7, speedLevel8, speedLevel9;
    Row nitroLevel0, nitroLevel1, nitroLevel2, nitroLevel3, nitroLevel4;
    Row nitroLevel5, nitroLevel6, nitroLevel7, nitroLevel8, nitroLevel9;
    Row accelLevel0, accelLevel1, accelLevel2, accelLevel3, accelLevel4;
    Row accelLevel5, accelLevel6, accelLevel7, accelLevel8, accelLevel9;
    Row strLevel0, strLevel1, strLevel2, strLevel3, strLevel4;
    Row strLevel5, strLevel6, strLevel7, strLevel8, strLevel9;

    void StartSpeed();
    void StarNitro();
    void StarAccel();
    void StarStr();

    void SpeedClick(int number);
    void NitroClick(int number);
    void AccelClick(int number);
    void StrClick(int number);

    // The row of an attribute ("speed", "nitro", "accel", "str") and car, for the scene set-up;
    // null for any other.
    Row* row(std::string_view attribute, int car);

    void onCreate() override;

  private:
    struct Attribute {
        Row UpgradeLevelInc::*rows[cars];
        CarKey levelKey;
        CarKey priceKey;
    };
    static const Attribute attributes[4];

    void seedLevels();
    void showStored(const Attribute& attribute);
    void click(const Attribute& attribute, int number);
};

} // namespace rr
