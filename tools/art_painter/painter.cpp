/*
 * Lets a shape be described once, as a callback that adds sub-paths, and replayed for each pass of
 * fill, shade, clip and outline. The path builders only extend the current path; the drawing
 * methods clear it, run the callback and let Cairo consume the result, so a path built before such
 * a call is dropped. Ink and outline width live in the Painter and not in the Cairo context, so a
 * State does not bring them back. Failing to make a canvas or write a PNG throws.
 */
#include "painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

Surface makeSurface(int width, int height) {
    // Cairo hands back an error surface here, not null, so only the status tells of a failure; the
    // owner frees it on the throw as well.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " canvas");
    }
    return surface;
}

void writePng(cairo_surface_t* surface, const std::filesystem::path& file) {
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(file.string() + ": cannot write PNG: " + cairo_status_to_string(status));
    }
}

// The context is borrowed and must outlive the Painter. Joins and caps are set on it once, so
// change them only inside a State.
Painter::Painter(cairo_t* cr) : cr_(cr) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

void Painter::setSource(Color c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Painter::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0.0, 2.0 * std::numbers::pi);
    cairo_close_path(cr_);
}

// Adds a unit circle under a temporary matrix. Cairo stores path points already transformed, so
// the ellipse stays stretched after the matrix is put back, while a later stroke keeps an even
// width. Both radii must be non-zero, or the matrix becomes singular.
void Painter::ellipse(double cx, double cy, double rx, double ry, double angle) {
    cairo_matrix_t keep;
    cairo_get_matrix(cr_, &keep);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, angle);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_close_path(cr_);
    cairo_set_matrix(cr_, &keep);
}

void Painter::roundedRect(double x, double y, double w, double h, double r) {
    // A 40 x 10 box asked for radius 8 gets 5, which turns its short ends into half circles.
    r = std::clamp(r, 0.0, std::min(w, h) / 2.0);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -pi / 2.0, 0.0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0.0, pi / 2.0);
    cairo_arc(cr_, x + r, y + h - r, r, pi / 2.0, pi);
    cairo_arc(cr_, x + r, y + r, r, pi, 1.5 * pi);
    cairo_close_path(cr_);
}

void Painter::polygon(const std::vector<Point>& points) {
    if (points.empty()) {
        return;
    }
    cairo_new_sub_path(cr_);
    for (const Point& p : points) {
        cairo_line_to(cr_, p.x, p.y);
    }
    cairo_close_path(cr_);
}

void Painter::roundedPolygon(const std::vector<Point>& points, double r) {
    const std::size_t n = points.size();
    if (n < 3) {
        polygon(points);
        return;
    }
    cairo_new_sub_path(cr_);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& prev = points[(i + n - 1) % n];
        const Point& at = points[i];
        const Point& next = points[(i + 1) % n];
        const double ax = prev.x - at.x;
        const double ay = prev.y - at.y;
        const double bx = next.x - at.x;
        const double by = next.y - at.y;
        const double la = std::hypot(ax, ay);
        const double lb = std::hypot(bx, by);
        // A repeated point has no direction to its neighbour and would divide by zero below, so it
        // stays a plain corner.
        if (la < 1e-9 || lb < 1e-9) {
            cairo_line_to(cr_, at.x, at.y);
            continue;
        }
        const double cosTheta = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
        const double theta = std::acos(cosTheta);
        // Distance from the corner to where the rounding starts, kept within half of each side.
        double d = r / std::tan(std::max(theta, 1e-3) / 2.0);
        // At a right angle d equals r: r = 8 starts the curve 8 px from the corner. On sides of 10
        // px it is cut to 5, so the curves of neighbouring corners may meet but not overlap.
        d = std::min({d, la / 2.0, lb / 2.0});
        const Point p1{at.x + ax / la * d, at.y + ay / la * d};
        const Point p2{at.x + bx / lb * d, at.y + by / lb * d};
        // A cubic through the corner's control points reads as a round arc at these sizes.
        constexpr double k = 0.55;
        cairo_line_to(cr_, p1.x, p1.y);
        cairo_curve_to(cr_, p1.x + (at.x - p1.x) * k, p1.y + (at.y - p1.y) * k, p2.x + (at.x - p2.x) * k,
                       p2.y + (at.y - p2.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr_);
}

// Outer and inner corners alternate, and at rotation 0 the first outer one points straight up.
// Five points give ten corners, 36 degrees apart.
void Painter::star(double cx, double cy, double outer, double inner, int points, double rotation,
                   double roundness) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        const double angle = rotation - std::numbers::pi / 2.0 + i * std::numbers::pi / points;
        const double radius = (i % 2 == 0) ? outer : inner;
        corners.push_back({cx + std::cos(angle) * radius, cy + std::sin(angle) * radius});
    }
    roundedPolygon(corners, roundness);
}

void Painter::heart(double cx, double cy, double width) {
    // The classic parametric heart, 34 units wide, centred and scaled to `width`.
    const double s = width / 34.0;
    cairo_new_sub_path(cr_);
    constexpr int steps = 120;
    for (int i = 0; i < steps; ++i) {
        const double t = 2.0 * std::numbers::pi * i / steps;
        const double x = 16.0 * std::pow(std::sin(t), 3.0);
        const double y =
            13.0 * std::cos(t) - 5.0 * std::cos(2.0 * t) - 2.0 * std::cos(3.0 * t) - std::cos(4.0 * t);
        // x runs from -16 to 16, so the curve fills 32/34 of `width`. y runs from -17 to about 12,
        // hence the 2.5 to centre it; the minus sign turns it upright, as y grows downward.
        cairo_line_to(cr_, cx + x * s, cy - (y + 2.5) * s);
    }
    cairo_close_path(cr_);
}

void Painter::band(const std::function<double(double)>& top, const std::function<double(double)>& bottom,
                   double x0, double x1, double step) {
    cairo_new_sub_path(cr_);
    // The clamp puts a sample exactly on x1: 0 to 1.2 in steps of 0.5 gives 0, 0.5, 1 and 1.2. The
    // step must be positive, or the loop does not get there.
    for (double x = x0;; x += step) {
        x = std::min(x, x1);
        cairo_line_to(cr_, x, top(x));
        if (x >= x1) {
            break;
        }
    }
    for (double x = x1;; x -= step) {
        x = std::max(x, x0);
        cairo_line_to(cr_, x, bottom(x));
        if (x <= x0) {
            break;
        }
    }
    cairo_close_path(cr_);
}

// The callback runs up to three times, so it must build the same shape on each run.
void Painter::body(const PathFn& path, Color fillColor, const BodyStyle& style) {
    if (style.outline && style.compound) {
        outlineBehind(path);
    }
    {
        const State state(cr_);
        cairo_new_path(cr_);
        path();
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
        // The extents have to be read before the clip, which consumes the path.
        cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
        const double w = x1 - x0;
        const double h = y1 - y0;
        cairo_clip(cr_);
        if (style.shade > 0.0) {
            // Paint the shade everywhere, then the lit colour over the shape lifted up: what stays
            // dark is a crescent along the lower edge.
            setSource(fillColor.darker(style.shade));
            cairo_paint(cr_);
            const double depth =
                style.shadeDepth > 0.0 ? style.shadeDepth : std::max(2.0, 0.12 * std::min(w, h));
            const State lifted(cr_);
            // The clip stays where it was set, so the lit copy is cut at the shape's own edge. The
            // slight shift to the left makes the crescent thicker on the right.
            cairo_translate(cr_, -depth * 0.3, -depth);
            cairo_new_path(cr_);
            path();
            setSource(fillColor);
            cairo_fill(cr_);
        } else {
            setSource(fillColor);
            cairo_paint(cr_);
        }
        if (style.highlight > 0.0 && w > 8.0 && h > 8.0) {
            cairo_new_path(cr_);
            ellipse(x0 + 0.32 * w, y0 + 0.24 * h, 0.17 * w, 0.085 * h, -0.45);
            setSource(fillColor.lighter(style.highlight));
            cairo_fill(cr_);
        }
    }
    // This waits until the State has dropped the clip, which would cut off the outer half of the
    // stroke.
    if (style.outline && !style.compound) {
        outline(path);
    }
    cairo_new_path(cr_);
}

void Painter::flat(const PathFn& path, Color fillColor) {
    fill(path, fillColor);
    outline(path);
}

void Painter::fill(const PathFn& path, Color fillColor) {
    cairo_new_path(cr_);
    path();
    setSource(fillColor);
    cairo_fill(cr_);
}

void Painter::outline(const PathFn& path) {
    stroke(path, ink_, outlineWidth_);
}

// Strokes are centred on the path. At width 3.5, `outline` puts 1.75 px on each side, while this
// strokes 7 px and leaves 3.5 outside the fill, so a compound shape needs 1.75 px more margin.
void Painter::outlineBehind(const PathFn& path) {
    stroke(path, ink_, 2.0 * outlineWidth_);
}

void Painter::stroke(const PathFn& path, Color color, double width) {
    cairo_new_path(cr_);
    path();
    setSource(color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Painter::line(Point a, Point b, Color color, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, b.x, b.y);
    setSource(color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Painter::polyline(const std::vector<Point>& points, Color color, double width) {
    cairo_new_path(cr_);
    for (const Point& p : points) {
        cairo_line_to(cr_, p.x, p.y);
    }
    setSource(color);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// Cairo's clip can only shrink, so a second call keeps the overlap of both shapes.
void Painter::clip(const PathFn& path) {
    cairo_new_path(cr_);
    path();
    cairo_clip(cr_);
}
