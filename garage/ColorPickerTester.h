#pragma once

#include "garage/Array2D.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

#include <cstddef>
#include <vector>

namespace rr {

class ColorPicker;
class MeshRenderer;

// On the car shown in the showroom: binds the car to the picker of the car shown, and repaints
// the selected section whenever the picker's colour changes. The binding lasts as long as the
// showroom car; a new car binds anew.
class ColorPickerTester : public Script {
  public:
    std::vector<Array2D> colorSections;
    std::vector<Ref<MeshRenderer>> currentRenderes;
    std::vector<int> currentMatNumber;
    Ref<ColorPicker> picker;

    // Selects section num for painting; a number with no section does nothing.
    void ColorSectionNumber(int num);

    void onCreate() override;
    void onDestroy() override;

  private:
    void paint();
    void applyStoredPaintFirst();
    std::size_t listener = 0;
};

} // namespace rr
