#pragma once
// A picture in memory that draw lists are painted on with SDL's software renderer: screenshots of
// headless runs, tests and benchmarks. Needs no video driver.

#include "engine/core/math.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/sprite.hpp"

#include <filesystem>
#include <memory>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False (with one error line) when the software renderer could not be made.
    bool ok() const { return painter_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    Painter::Stats Paint(const DrawList& list);
    // What the painter holds of the pictures it has drawn.
    std::size_t PictureBytesHeld() const { return painter_ ? painter_->BytesHeld() : 0; }
    // Sets the pixels of a rectangle to a colour as it is (alpha too): for making pictures in tests and
    // tools.
    void Fill(const PixelRect& rect, Color color);
    void Clear(Color color) { Fill({0, 0, width_, height_}, color); }
    // Copies the picture into a texture of the same size and pixel format (ARGB8888).
    bool CopyTo(SDL_Texture* texture) const;
    // Writes the picture as a PNG; false (with one error line) when it cannot.
    bool SavePng(const std::filesystem::path& file) const;
    // The colour of a pixel, for tests.
    Color PixelAt(int x, int y) const;

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

// Writes an SDL surface as a PNG, naming the file in an error line when it cannot.
bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& file);

} // namespace engine
