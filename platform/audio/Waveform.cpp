#include "platform/audio/Waveform.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace rr {

namespace {

// A sine from a table: clips are minutes of notes, and the library's sine is most of the cost
// of making them at start-up. Linear interpolation over 4096 points is far below hearing.
constexpr std::size_t tableSize = 4096;

const std::array<float, tableSize + 1>& sineTable() {
    static const std::array<float, tableSize + 1> table = [] {
        std::array<float, tableSize + 1> t{};
        for (std::size_t i = 0; i <= tableSize; ++i)
            t[i] = static_cast<float>(
                std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / tableSize));
        return t;
    }();
    return table;
}

float tableSine(double cycle) {
    const double at = cycle * tableSize;
    const auto index = static_cast<std::size_t>(at);
    const float frac = static_cast<float>(at - static_cast<double>(index));
    const auto& table = sineTable();
    return table[index] + (table[index + 1] - table[index]) * frac;
}

// A sine driven into a soft clip: tanh(3x) by a rational fit, which reaches exactly 1 at the
// sine's peak.
float roundedSquare(float s) {
    const float x = 3.0f * s;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

} // namespace

float waveformSample(Waveform wave, double phase) {
    const double cycle = phase >= 0.0 && phase < 1.0 ? phase : phase - std::floor(phase);
    switch (wave) {
    case Waveform::Sine:
        return tableSine(cycle);
    case Waveform::Triangle:
        return static_cast<float>(cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle);
    case Waveform::Square:
        return roundedSquare(tableSine(cycle));
    case Waveform::Saw:
        return static_cast<float>(2.0 * cycle - 1.0);
    }
    return 0.0f;
}

} // namespace rr
