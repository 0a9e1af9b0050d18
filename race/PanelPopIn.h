#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/Script.h"

namespace rr {

class Widget;

// The animation of a results panel: each time the panel is shown it drops in from above the
// screen and settles at its place. Disabling it puts the panel at its place at once.
class PanelPopIn : public Script {
  public:
    float seconds = 0.35f; // length of the drop, in real time (the tutorial slows game time)
    float height = 720.0f; // how far above its place the panel starts
    Ref<Widget> target;    // what drops in; null: the widget on this object

    // How far the drop has gone, 0 to 1; 1 once settled or disabled.
    float progress() const { return done; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    Widget* moved() const;
    void place(float amount);

    float restY = 0.0f;
    float done = 1.0f;
};

} // namespace rr
