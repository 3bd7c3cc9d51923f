/*
 * Answers questions about a finished run by searching its report as plain text, not by parsing the
 * JSON, and by reading pixels through the image store. A lookup first finds the object or element,
 * then the key within it, and hands the number to strtod. The search strings hold no spaces, so
 * the report must be written compactly. What is absent or not numeric comes back as an empty
 * optional or false.
 */
#include "run_report.hpp"

#include "engine/render/image_store.hpp"

#include <SDL.h>

#include <cstdlib>

namespace test {
namespace {

// The four numbers of the array that starts at `at` ("[x,y,w,h]").
std::optional<Rect> ArrayAt(const std::string& text, std::size_t at) {
    if (at == std::string::npos || at >= text.size() || text[at] != '[') {
        return std::nullopt;
    }
    Rect r;
    double* fields[] = {&r.x, &r.y, &r.w, &r.h};
    const char* p = text.c_str() + at + 1;
    for (double* field : fields) {
        char* end = nullptr;
        *field = std::strtod(p, &end);
        if (end == p) {
            return std::nullopt;
        }
        // Steps over the comma. A short array such as "[1,2]" fails on the third pass, where
        // strtod stands on the bracket and converts nothing.
        p = *end == ',' ? end + 1 : end;
    }
    return r;
}

// Where the report's object `object` starts and ends.
bool ObjectSpan(const std::string& report, const std::string& object, std::size_t& begin, std::size_t& end) {
    begin = report.find("\"" + object + "\":{");
    if (begin == std::string::npos) {
        return false;
    }
    // The first closing brace ends the span, so a nested object would cut it short.
    end = report.find('}', begin);
    return end != std::string::npos;
}

// The element of `path`: from its "path" to the end of its object.
std::string ElementOf(const std::string& report, const std::string& path) {
    // The closing quote and comma make the whole path match: "Canvas/GameOverMenu" does not find
    // "Canvas/GameOverMenu/Panel".
    const std::size_t at = report.find("{\"path\":\"" + path + "\",");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t end = report.find('}', at);
    return report.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
}

} // namespace

std::optional<Rect> UiRect(const std::string& report, const std::string& path) {
    const std::string element = ElementOf(report, path);
    const std::size_t at = element.find("\"rect\":");
    // The 7 is the length of "rect": with its quotes and colon, so ArrayAt starts on the bracket.
    return at == std::string::npos ? std::nullopt : ArrayAt(element, at + 7);
}

bool UiActive(const std::string& report, const std::string& path) {
    // An element missing from the report also gives false.
    return ElementOf(report, path).find("\"active\":true") != std::string::npos;
}

std::optional<Rect> RectIn(const std::string& report, const std::string& object, const std::string& key) {
    std::size_t begin = 0, end = 0;
    if (!ObjectSpan(report, object, begin, end)) {
        return std::nullopt;
    }
    const std::size_t at = report.find("\"" + key + "\":[", begin);
    // A match past the end belongs to a later object. The 3 covers two quotes and the colon.
    return at == std::string::npos || at > end ? std::nullopt : ArrayAt(report, at + key.size() + 3);
}

std::optional<double> NumberIn(const std::string& report, const std::string& object, const std::string& key) {
    std::size_t begin = 0, end = 0;
    if (!ObjectSpan(report, object, begin, end)) {
        return std::nullopt;
    }
    const std::size_t at = report.find("\"" + key + "\":", begin);
    if (at == std::string::npos || at > end) {
        return std::nullopt;
    }
    const char* p = report.c_str() + at + key.size() + 3;
    char* after = nullptr;
    const double value = std::strtod(p, &after);
    return after == p ? std::nullopt : std::optional<double>(value);
}

Screenshot::Screenshot(const std::filesystem::path& png) : image_(engine::ImageStore::Intern(png)) {
    // A file written again under the same name is read again.
    engine::ImageStore::Release(image_);
    // If no pixels load, the sizes stay 0 and ok() is false.
    if (const SDL_Surface* pixels = engine::ImageStore::Pixels(image_)) {
        width_ = pixels->w;
        height_ = pixels->h;
    }
}

Screenshot::~Screenshot() {
    engine::ImageStore::Release(image_);
}

Rgb Screenshot::At(int x, int y) const {
    SDL_Surface* pixels = engine::ImageStore::Pixels(image_);
    if (pixels == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        // No real colour has negative parts, so this never equals a pixel.
        return {-1, -1, -1};
    }
    const int bytes = pixels->format->BytesPerPixel;
    const auto* at = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * bytes;
    Uint32 value = 0;
    // Builds the pixel value from its most significant byte down: on a little-endian machine bytes
    // 10 20 30 (hex) become 0x302010.
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[SDL_BYTEORDER == SDL_LIL_ENDIAN ? i : bytes - 1 - i];
    }
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, pixels->format, &r, &g, &b);
    return {r, g, b};
}

} // namespace test
