#pragma once

namespace rr {

// A resonant filter giving low, band and high pass at once (the trapezoidal state-variable
// form: stable while its cutoff sweeps, which the nitro whoosh does every sample).
class StateVariableFilter {
  public:
    struct Output {
        float low;
        float band;
        float high;
    };

    // Cutoff in Hz at the clip sample rate; q above about 0.5, higher rings more.
    void setCutoff(float hertz, float q);
    Output process(float in);

  private:
    float k = 1.4f;
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float ic1 = 0.0f;
    float ic2 = 0.0f;
};

} // namespace rr
