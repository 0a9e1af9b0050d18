#pragma once

namespace rr {

// The loudness shape of a note, times in seconds: a rise to full level, a fall to the sustain
// level while the note is held, and a fade once it is let go.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.08f;

    // Level at `t` seconds into a note held for `held` seconds; 0 outside the note.
    float level(double t, double held) const;
    // How long the note sounds in all.
    double length(double held) const { return held + release; }
};

} // namespace rr
