#pragma once

#include "painter.hpp"

#include <string>

// Pieces the house promotions and the splash share: a season-to-season sky, rolling hills, the four
// season trees, coins, snow and outlined headline text.
namespace promo {

// A left-to-right sweep through the four seasons' skies over `w` x `h`.
void seasonSky(Painter& p, double w, double h);
// A soft hill line across the width with its base at `baseY`.
void hills(Painter& p, double w, double baseY, double amplitude, int cycles, double phase, Color fill);
// A season tree standing at `foot`, `size` its crown's radius: 0 spring, 1 summer, 2 autumn, 3 winter.
void tree(Painter& p, Point foot, double size, int season);
void coin(Painter& p, Point centre, double radius);
void star(Painter& p, Point centre, double radius, Color fill);
// Snowflakes scattered over a `w` x `h` area, the same on every repaint.
void snow(Painter& p, double w, double h, int count, unsigned seed);
// Bold outlined text with its left end at (x, baseline y); `centred` puts its middle at x instead.
void headline(Painter& p, const std::string& text, double x, double y, double size, Color fill,
              bool centred = false);

} // namespace promo
