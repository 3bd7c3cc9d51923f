/*
 * Paints draw lists into a 32-bit surface in memory through a software renderer bound to it, and
 * hands the result on as a texture update, a PNG or single pixels. Painting goes through the
 * painter, while filling and reading touch the surface directly, so both see the same pixels.
 */
#include "engine/render/offscreen_target.hpp"

#include "engine/core/log.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (renderer_ == nullptr) {
        Log::Error(std::string("No software renderer: ") + SDL_GetError());
        return;
    }
    // Made only once surface and renderer both exist, so a null painter marks any failed setup and
    // Paint then returns empty stats.
    painter_ = std::make_unique<Painter>(renderer_, surface_->format->format);
}

OffscreenTarget::~OffscreenTarget() {
    // The painter's textures belong to the renderer, and the renderer draws into the surface, so
    // they go in that order.
    painter_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

Painter::Stats OffscreenTarget::Paint(const DrawList& list) {
    if (!painter_) {
        return {};
    }
    Painter::Stats stats = painter_->Paint(list, width_, height_);
    // SDL may queue draw commands; flushing puts them into the surface before CopyTo, SavePng or
    // PixelAt reads it.
    SDL_RenderFlush(renderer_);
    return stats;
}

void OffscreenTarget::Fill(const PixelRect& rect, Color color) {
    if (surface_ == nullptr) {
        return;
    }
    const SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_FillRect(surface_, &r,
                 SDL_MapRGBA(surface_->format, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                             ColorByte(color.a)));
}

bool OffscreenTarget::CopyTo(SDL_Texture* texture) const {
    return surface_ != nullptr && texture != nullptr &&
           SDL_UpdateTexture(texture, nullptr, surface_->pixels, surface_->pitch) == 0;
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file) const {
    return surface_ != nullptr && SaveSurfacePng(surface_, file);
}

Color OffscreenTarget::PixelAt(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color::Clear();
    }
    // The pitch counts bytes, so the row is found before the cast: with a pitch of 400, pixel (3,
    // 2) starts at byte 812.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool SaveSurfacePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        Log::Error("Screenshot " + file.string() + " could not be written: " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace engine
