#include "engine/render/painter.hpp"

#include "engine/core/log.hpp"
#include "engine/render/image_store.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr std::uint64_t kTextFramesKept =
    300; // a label not drawn for this many frames gives back its texture

SDL_Color ToSdl(Color c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

} // namespace

std::uint8_t ColorByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(channel) * 255.0f));
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        inset_ = 0.5f;
    }
    vertices_.reserve(4 * 2048);
    indices_.reserve(6 * 2048);
    texts_.reserve(128);
}

Painter::~Painter() {
    for (Picture& p : pictures_) {
        if (p.texture != nullptr) {
            SDL_DestroyTexture(p.texture);
        }
    }
    for (auto& [serial, t] : texts_) {
        t.Release();
    }
}

void Painter::RasterisedText::Release() {
    for (SDL_Texture* texture : {fill, outline}) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    fill = nullptr;
    outline = nullptr;
}

const Painter::Picture& Painter::PictureOf(ImageId image) {
    if (image >= pictures_.size()) {
        pictures_.resize(std::max<std::size_t>(image + 1, ImageStore::Count()));
    }
    Picture& p = pictures_[image];
    if (!p.tried) {
        p.tried = true;
        if (SDL_Surface* pixels = ImageStore::Pixels(image)) {
            p.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
            if (p.texture == nullptr) {
                Log::Error("Picture " + ImageStore::PathOf(image) + ": no texture: " + SDL_GetError());
            } else {
                SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
                p.width = static_cast<float>(pixels->w);
                p.height = static_cast<float>(pixels->h);
            }
        }
    }
    return p;
}

void Painter::Flush() {
    if (!indices_.empty()) {
        SDL_Texture* texture = batchImage_ == kNoImage ? nullptr : PictureOf(batchImage_).texture;
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++stats_.drawCalls;
    }
    vertices_.clear();
    indices_.clear();
}

void Painter::AddQuad(const DrawItem& item, const Vector2 (&corners)[4]) {
    // A picture that cannot be shown draws nothing rather than a plain box.
    if (item.image != kNoImage && PictureOf(item.image).texture == nullptr) {
        return;
    }
    if (item.image != batchImage_) {
        Flush();
        batchImage_ = item.image;
    }
    const SDL_Color color = ToSdl(item.color);
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (item.image != kNoImage) {
        // Half a texel in from the edges, so that a graphics card's smoothing never reaches the neighbouring
        // tile or sprite. The software renderer copies whole texels and would only get slower.
        const Picture& p = PictureOf(item.image);
        u0 = (static_cast<float>(item.source.x) + inset_) / p.width;
        v0 = (static_cast<float>(item.source.y) + inset_) / p.height;
        u1 = (static_cast<float>(item.source.x + item.source.w) - inset_) / p.width;
        v1 = (static_cast<float>(item.source.y + item.source.h) - inset_) / p.height;
    }
    const int base = static_cast<int>(vertices_.size());
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(
            SDL_Vertex{SDL_FPoint{corners[i].x, corners[i].y}, color, SDL_FPoint{us[i], vs[i]}});
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(base + i);
    }
    ++stats_.quads;
}

Painter::RasterisedText* Painter::TextOf(const DrawItem& item, float textScale) {
    TextLook look;
    look.pixelSize = static_cast<int>(std::lround(item.fontSize * textScale));
    look.bold = item.bold;
    look.outline = item.outlineWidth > 0.0f
                       ? std::max(1, static_cast<int>(std::lround(item.outlineWidth * textScale)))
                       : 0;
    look.alignment = item.alignment;
    look.wrapWidth =
        item.wrap ? static_cast<int>(std::lround((item.corners[1].x - item.corners[0].x) * textScale)) : 0;
    if (look.wrapWidth < 0) {
        look.wrapWidth = 0;
    }
    RasterisedText& t = texts_[item.text->serial()];
    if (t.fill == nullptr || t.version != item.text->version() || !(t.look == look)) {
        t.Release();
        t = {};
        t.version = item.text->version();
        t.look = look;
        SDL_Surface* fill = TextRasterizer::Render(item.text->text(), look);
        if (fill == nullptr) {
            texts_.erase(item.text->serial());
            return nullptr;
        }
        t.fill = SDL_CreateTextureFromSurface(renderer_, fill);
        t.width = fill->w;
        t.height = fill->h;
        if (SDL_Surface* outline = TextRasterizer::Outline(fill, look.outline)) {
            t.outline = SDL_CreateTextureFromSurface(renderer_, outline);
            SDL_FreeSurface(outline);
        }
        SDL_FreeSurface(fill);
        for (SDL_Texture* texture : {t.fill, t.outline}) {
            if (texture != nullptr) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            }
        }
    }
    t.lastUsed = frame_;
    return t.fill != nullptr ? &t : nullptr;
}

void Painter::DrawText(const DrawItem& item, const Vector2 (&corners)[4], float textScale) {
    Flush();
    RasterisedText* t = TextOf(item, textScale);
    if (t == nullptr) {
        return;
    }
    // Place the text's block in its box by the alignment.
    const float left = corners[0].x, top = corners[0].y, right = corners[2].x, bottom = corners[2].y;
    const int a = static_cast<int>(item.alignment);
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    const float x = a % 3 == 0 ? left : a % 3 == 1 ? (left + right - w) * 0.5f : right - w;
    const float y = a / 3 == 0 ? top : a / 3 == 1 ? (top + bottom - h) * 0.5f : bottom - h;
    if (t->outline != nullptr) {
        // The outline's picture is the letters' grown by the outline width on every side.
        const int outline = t->look.outline;
        const float o = static_cast<float>(outline);
        const SDL_Color oc = ToSdl(item.outlineColor);
        SDL_SetTextureColorMod(t->outline, oc.r, oc.g, oc.b);
        SDL_SetTextureAlphaMod(t->outline, oc.a);
        const SDL_FRect at{std::round(x - o), std::round(y - o), static_cast<float>(t->width + 2 * outline),
                           static_cast<float>(t->height + 2 * outline)};
        SDL_RenderCopyF(renderer_, t->outline, nullptr, &at);
        ++stats_.drawCalls;
    }
    const SDL_Color c = ToSdl(item.color);
    SDL_SetTextureColorMod(t->fill, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->fill, c.a);
    const SDL_FRect at{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, t->fill, nullptr, &at);
    ++stats_.drawCalls;
    ++stats_.texts;
}

template <class Map> void Painter::PaintItems(const std::vector<DrawItem>& items, Map map, float textScale) {
    batchImage_ = kNoImage;
    for (const DrawItem& item : items) {
        const Vector2 corners[4] = {map(item.corners[0]), map(item.corners[1]), map(item.corners[2]),
                                    map(item.corners[3])};
        if (item.kind == DrawItem::Kind::Text) {
            DrawText(item, corners, textScale);
        } else {
            AddQuad(item, corners);
        }
    }
    Flush();
}

void Painter::ForgetOldTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextFramesKept) {
            it->second.Release();
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

Painter::Stats Painter::Paint(const DrawList& list, int width, int height) {
    ++frame_;
    stats_ = {};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Black bars outside the view, the camera's background inside it.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (list.hasCamera) {
        const SDL_Color bg = ToSdl(list.background);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        const SDL_Rect all{0, 0, width, height};
        SDL_RenderFillRect(renderer_, &all);
        ++stats_.drawCalls;

        const Vector2 lo = list.view.min();
        const Vector2 hi = list.view.max();
        const float sx = static_cast<float>(width) / (hi.x - lo.x);
        const float sy = static_cast<float>(height) / (hi.y - lo.y);
        // Corners land on whole pixels, so that neighbouring tiles share their edge exactly.
        PaintItems(
            list.world,
            [&](Vector2 p) {
                return Vector2{std::round((p.x - lo.x) * sx), std::round((hi.y - p.y) * sy)};
            },
            1.0f);
    }
    const float fx = static_cast<float>(width) / list.screenSize.x;
    const float fy = static_cast<float>(height) / list.screenSize.y;
    PaintItems(
        list.screen,
        [&](Vector2 p) {
            return Vector2{std::round(p.x * fx), std::round(p.y * fy)};
        },
        fy);
    if (frame_ % 60 == 0) {
        ForgetOldTexts();
    }
    return stats_;
}

} // namespace engine
