#pragma once

#include <cstdint>

// An RGBA colour with components in [0, 1]. Shades and glints are derived from one base colour so that
// every shape keeps to its palette.
struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    static constexpr Color hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xffu) / 255.0, ((rgb >> 8) & 0xffu) / 255.0, (rgb & 0xffu) / 255.0, alpha};
    }

    constexpr Color mix(Color other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }

    // Shades lean toward a cool violet rather than black, which keeps flat fills lively.
    constexpr Color darker(double t) const { return mix(Color{0.17, 0.10, 0.27, a}, t); }
    // Glints lean toward a warm white.
    constexpr Color lighter(double t) const { return mix(Color{1.0, 1.0, 0.95, a}, t); }
    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
};
