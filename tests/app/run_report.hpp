#pragma once
// Reading a run's report (--report) and screenshot (--screenshot) for what the player saw: where things
// lay on the screen and the colours of its pixels.

#include <filesystem>
#include <optional>
#include <string>

namespace test {

// A rectangle on the screen (or in the world), from its top-left (lowest) corner.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    double right() const { return x + w; }
    double bottom() const { return y + h; }
    // Whether the two share more than an edge.
    bool Overlaps(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    // Whether `o` lies within this one (edges included).
    bool Holds(const Rect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
};

// The "rect" of the user-interface element at `path`; none when the report has no such element.
std::optional<Rect> UiRect(const std::string& report, const std::string& path);
// Whether the element at `path` is active.
bool UiActive(const std::string& report, const std::string& path);
// The array `key` ([x, y, w, h]) inside the report's object `object` ("camera", "ads").
std::optional<Rect> RectIn(const std::string& report, const std::string& object, const std::string& key);
// The number `key` inside the report's object `object` ("player", "level", "camera").
std::optional<double> NumberIn(const std::string& report, const std::string& object, const std::string& key);

// A PNG the program wrote, read back for its pixels.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};
class Screenshot {
public:
    explicit Screenshot(const std::filesystem::path& png);
    ~Screenshot();
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    bool ok() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const;

private:
    unsigned image_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace test
