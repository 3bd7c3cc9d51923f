#pragma once

#include "color.hpp"

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

struct Point {
    double x = 0.0;
    double y = 0.0;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A new transparent ARGB canvas; throws when Cairo cannot make it.
Surface makeSurface(int width, int height);
// Writes a canvas as PNG; throws naming the file when that fails.
void writePng(cairo_surface_t* surface, const std::filesystem::path& file);

// How `Painter::body` finishes a filled shape.
struct BodyStyle {
    double shade = 0.22;     // how much darker the lower crescent is; 0 for none
    double shadeDepth = 0.0; // crescent depth in px; 0 picks 12% of the shape's smaller side
    double highlight = 0.45; // how much lighter the upper-left glint is; 0 for none
    bool outline = true;
    // A union of overlapping sub-paths: the outline goes behind the fill so that only the outer edge
    // shows, not the edges inside the union.
    bool compound = false;
};

// Cairo drawing in the game's one style: flat fills, one soft shade and glint, a dark rounded outline.
// Coordinates are Cairo's: pixels, y grows downward.
class Painter {
public:
    // Builds a shape on the current path; drawing calls may run it more than once.
    using PathFn = std::function<void()>;

    explicit Painter(cairo_t* cr);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* context() const { return cr_; }

    void setInk(Color ink) { ink_ = ink; }
    Color ink() const { return ink_; }
    void setOutlineWidth(double width) { outlineWidth_ = width; }
    double outlineWidth() const { return outlineWidth_; }

    // Path builders: each adds one closed sub-path to the current path.
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry, double angle = 0.0);
    void roundedRect(double x, double y, double w, double h, double r);
    void polygon(const std::vector<Point>& points);
    // A polygon whose corners are rounded with radius `r` (clamped to fit each corner).
    void roundedPolygon(const std::vector<Point>& points, double r);
    void star(double cx, double cy, double outer, double inner, int points, double rotation,
              double roundness);
    void heart(double cx, double cy, double width);
    // A closed shape bounded above by `top(x)` and below by `bottom(x)` over [x0, x1].
    void band(const std::function<double(double)>& top, const std::function<double(double)>& bottom,
              double x0, double x1, double step = 0.5);

    // A shape in full style: flat fill, darker lower crescent, lighter glint, outline.
    void body(const PathFn& path, Color fill, const BodyStyle& style = {});
    // Fill and outline, nothing else.
    void flat(const PathFn& path, Color fill);
    void fill(const PathFn& path, Color fill);
    void outline(const PathFn& path);
    // An outline of the same visible weight drawn behind a fill that follows: only the outer edge of a
    // union of sub-paths stays visible.
    void outlineBehind(const PathFn& path);
    // Strokes the path with round caps and joins.
    void stroke(const PathFn& path, Color color, double width);
    void line(Point a, Point b, Color color, double width);
    // An open polyline, round caps.
    void polyline(const std::vector<Point>& points, Color color, double width);
    // Narrows the clip to the path (undone by the enclosing `State`).
    void clip(const PathFn& path);

    // Saves the Cairo state for its lifetime (transform, clip, source).
    class State {
    public:
        explicit State(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
        ~State() { cairo_restore(cr_); }
        State(const State&) = delete;
        State& operator=(const State&) = delete;

    private:
        cairo_t* cr_;
    };
    [[nodiscard]] State saved() const { return State(cr_); }

    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double radians) { cairo_rotate(cr_, radians); }
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

    void setSource(Color c);

private:
    cairo_t* cr_;
    Color ink_ = Color::hex(0x2b1f3a);
    double outlineWidth_ = 3.5;
};
