/*
 * Equal temperament from A4: twelve semitones double the frequency, so note 81 gives 880 Hz.
 */
#include "platform/audio/Note.h"

#include <cmath>

namespace rr {

float Note::frequencyOf(int midiNote) {
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

} // namespace rr
