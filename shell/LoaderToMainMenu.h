#pragma once

#include "platform/runtime/Script.h"

namespace rr {

// The second loader variant: goes straight to the second menu scene.
class LoaderToMainMenu : public Script {
  public:
    void onCreate() override;
};

} // namespace rr
