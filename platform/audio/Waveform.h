#pragma once

namespace rr {

enum class Waveform { Sine, Triangle, Square, Saw };

// The wave at `phase` (in cycles, any value; fastest within [0, 1)); in [-1, 1]. The square is
// rounded (a driven sine) so that high notes do not fold their harmonics back as whistles.
float waveformSample(Waveform wave, double phase);

} // namespace rr
