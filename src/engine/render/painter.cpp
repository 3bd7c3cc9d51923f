#include "engine/render/painter.hpp"

#include "engine/core/log.hpp"
#include "engine/render/image_store.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr std::uint64_t kTextFramesKept =
    300; // a label not drawn for this many frames gives back its texture
// Smoothed rectangles and opacity answers kept; past this many (the view was resized, say) they are
// forgotten and made again as they are drawn.
constexpr std::size_t kRectanglesKept = 1024;
// Smoothed copies kept of one rectangle of a picture, at different sizes, and of all rectangles together
// in bytes: a menu panel that grows into view is drawn at a new size every frame, and keeping each of
// those copies held tens of megabytes. A still rectangle may need four sizes (its corners round to whole
// pixels either way as the camera moves) at each of two scales (a tile also used as a sprite).
constexpr int kSizesKept = 8;
constexpr std::size_t kCopyBytesKept = std::size_t{8} << 20;

std::size_t PixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

SDL_Color ToSdl(Color c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

// An upright rectangle in screen space, neither mirrored nor turned: corners top-left, top-right,
// bottom-right, bottom-left with y growing downward.
bool Upright(const Vector2 (&c)[4]) {
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x && c[0].x < c[1].x &&
           c[0].y < c[3].y;
}

SDL_Rect RectOf(const Vector2 (&c)[4]) {
    return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[1].x - c[0].x),
            static_cast<int>(c[3].y - c[0].y)};
}

// The rectangle of the picture a rectangle copy shows: the one SDL's software renderer has always drawn
// for this quad given as geometry, which takes its rectangle back from the texture coordinates and
// truncates. In a picture whose size is not a power of two that can be a pixel up or left of `source`;
// doing the same keeps every frame as it was.
PixelRect SourceAsCopied(const PixelRect& source, float pictureWidth, float pictureHeight) {
    const float u0 = static_cast<float>(source.x) / pictureWidth;
    const float v0 = static_cast<float>(source.y) / pictureHeight;
    const float u1 = static_cast<float>(source.x + source.w) / pictureWidth;
    const float v1 = static_cast<float>(source.y + source.h) / pictureHeight;
    PixelRect r;
    r.x = static_cast<int>(u0 * pictureWidth);
    r.y = static_cast<int>(v0 * pictureHeight);
    r.w = static_cast<int>(u1 * pictureWidth - static_cast<float>(r.x));
    r.h = static_cast<int>(v1 * pictureHeight - static_cast<float>(r.y));
    return r;
}

// Copies `rect` of `from` into all of `into`, smoothed to its size when the sizes differ, without blending.
bool CopyRectangle(SDL_Surface* from, const PixelRect& rect, SDL_Surface* into) {
    SDL_Rect source{rect.x, rect.y, rect.w, rect.h};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(from, &blend);
    bool copied = false;
    if (rect.w == into->w && rect.h == into->h) {
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        copied = SDL_BlitSurface(from, &source, into, nullptr) == 0;
        SDL_SetSurfaceBlendMode(from, blend);
    } else if (from->format->format == into->format->format) {
        copied = SDL_SoftStretchLinear(from, &source, into, nullptr) == 0;
    } else if (SDL_Surface* scaled =
                   SDL_CreateRGBSurfaceWithFormat(0, into->w, into->h, 32, from->format->format)) {
        copied = SDL_SoftStretchLinear(from, &source, scaled, nullptr) == 0 &&
                 SDL_SetSurfaceBlendMode(scaled, SDL_BLENDMODE_NONE) == 0 &&
                 SDL_BlitSurface(scaled, nullptr, into, nullptr) == 0;
        SDL_FreeSurface(scaled);
    }
    return copied;
}

// Whether every pixel of `rect` (clipped to the picture) has full alpha.
bool AllOpaque(const SDL_Surface* pixels, const PixelRect& rect) {
    if (pixels->format->Amask == 0) {
        return true;
    }
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(pixels->w, rect.x + rect.w), y1 = std::min(pixels->h, rect.y + rect.h);
    const Uint32 mask = pixels->format->Amask;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * pixels->pitch);
        for (int x = x0; x < x1; ++x) {
            if ((row[x] & mask) != mask) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::uint8_t ColorByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(math::Clamp01(channel) * 255.0f));
}

Painter::Painter(SDL_Renderer* renderer, std::uint32_t targetFormat)
    : renderer_(renderer), targetFormat_(targetFormat) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!software_) {
        inset_ = 0.5f;
    }
    // A software renderer on a window draws into the window's surface, whose layout the window system
    // decides (often without alpha).
    if (software_ && targetFormat_ == SDL_PIXELFORMAT_UNKNOWN) {
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        const SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
        targetFormat_ = surface != nullptr ? surface->format->format
                                           : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    }
    vertices_.reserve(4 * 2048);
    indices_.reserve(6 * 2048);
    texts_.reserve(128);
    opaque_.reserve(kRectanglesKept);
    scaled_.reserve(kRectanglesKept);
}

Painter::~Painter() {
    for (Picture& p : pictures_) {
        p.Release();
    }
    for (auto& [key, copy] : scaled_) {
        SDL_DestroyTexture(copy.texture);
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

Painter::Picture& Painter::PictureOf(ImageId image) {
    if (image >= pictures_.size()) {
        pictures_.resize(std::max<std::size_t>(image + 1, ImageStore::Count()));
    }
    Picture& p = pictures_[image];
    if (!p.looked) {
        p.looked = true;
        if (SDL_Surface* pixels = ImageStore::Pixels(image)) {
            p.shown = true;
            p.width = static_cast<float>(pixels->w);
            p.height = static_cast<float>(pixels->h);
            if (software_) {
                TakePixels(image, p, pixels);
            }
        }
    }
    return p;
}

void Painter::TakePixels(ImageId image, Picture& p, SDL_Surface* decoded) {
    // A software renderer's texture is a picture in memory of its own: a texture made from the decoded
    // pixels would double the picture (a sheet drawn at its own size with blending is copied straight
    // from it). So the texture is made at once, holds the only copy and is read for the smoothed
    // rectangles and opacity answers.
    // A picture with no see-through pixel (a backdrop) is kept in the target's layout instead, so that
    // drawing it at its own size needs no copy of its own.
    p.tried = true;
    p.inTargetLayout = SDL_BYTESPERPIXEL(targetFormat_) == 4 && targetFormat_ != decoded->format->format &&
                       AllOpaque(decoded, {0, 0, decoded->w, decoded->h});
    const Uint32 format = p.inTargetLayout ? targetFormat_ : decoded->format->format;
    p.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, decoded->w, decoded->h);
    void* into = nullptr;
    int pitch = 0;
    if (p.texture != nullptr && SDL_LockTexture(p.texture, nullptr, &into, &pitch) == 0) {
        // In the same layout this copies the rows as they are.
        SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels, decoded->pitch,
                          format, into, pitch);
        SDL_UnlockTexture(p.texture);
        p.pixels = SDL_CreateRGBSurfaceWithFormatFrom(into, decoded->w, decoded->h, 32, pitch, format);
    }
    if (p.pixels == nullptr) {
        Log::Error("Picture " + ImageStore::PathOf(image) + ": no texture: " + SDL_GetError());
        if (p.texture != nullptr) {
            SDL_DestroyTexture(p.texture);
            p.texture = nullptr;
        }
        p.shown = false;
        return;
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    ImageStore::Release(image);
}

SDL_Surface* Painter::PixelsOf(ImageId image) {
    if (software_) {
        return PictureOf(image).pixels;
    }
    return ImageStore::Pixels(image);
}

SDL_Texture* Painter::TextureOf(ImageId image) {
    Picture& p = PictureOf(image);
    if (p.shown && !p.tried) {
        // Made only when a quad needs the whole picture: on the software renderer most are drawn from
        // copies of their rectangles.
        p.tried = true;
        p.texture = SDL_CreateTextureFromSurface(renderer_, ImageStore::Pixels(image));
        if (p.texture == nullptr) {
            Log::Error("Picture " + ImageStore::PathOf(image) + ": no texture: " + SDL_GetError());
            p.shown = false;
        } else {
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
        }
    }
    return p.texture;
}

std::size_t Painter::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::uint64_t h = k.image;
    for (const int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.width, k.height}) {
        h = h * 0x9E3779B97F4A7C15ull + static_cast<std::uint32_t>(v);
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

bool Painter::IsOpaque(const DrawItem& item) {
    return ColorByte(item.color.a) == 255 && (item.image == kNoImage || RectOpaque(item.image, item.source));
}

bool Painter::RectOpaque(ImageId image, const PixelRect& r) {
    const std::uint64_t key =
        (static_cast<std::uint64_t>(image) << 48) ^ (static_cast<std::uint64_t>(r.x & 0xfff) << 36) ^
        (static_cast<std::uint64_t>(r.y & 0xfff) << 24) ^ (static_cast<std::uint64_t>(r.w & 0xfff) << 12) ^
        static_cast<std::uint64_t>(r.h & 0xfff);
    if (auto it = opaque_.find(key); it != opaque_.end()) {
        return it->second;
    }
    const SDL_Surface* pixels = PixelsOf(image);
    const bool opaque = pixels != nullptr && AllOpaque(pixels, r);
    if (opaque_.size() >= kRectanglesKept) {
        opaque_.clear();
    }
    opaque_.emplace(key, opaque);
    return opaque;
}

bool Painter::CoversView(const DrawItem& first, const Vector2 (&corners)[4], int width, int height) {
    return first.kind == DrawItem::Kind::Quad && Upright(corners) && corners[0].x <= 0.0f &&
           corners[0].y <= 0.0f && corners[2].x >= static_cast<float>(width) &&
           corners[2].y >= static_cast<float>(height) &&
           (first.image == kNoImage || PictureOf(first.image).shown) && IsOpaque(first);
}

SDL_Texture* Painter::ScaledOf(const ScaledKey& key) {
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (scaled_.size() >= kRectanglesKept) {
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            it = EraseCopy(it);
        }
    }
    MakeRoomForCopy(key);
    // The same smoothing SDL's software renderer gives a scaled copy, done once instead of every frame. An
    // opaque rectangle's copy is kept in the target's own pixel layout, so that drawing it is a plain copy
    // of rows rather than a conversion of every pixel. The copy is made straight into the texture's pixels
    // (a software renderer's texture is a picture in memory), so no second picture of its size is needed.
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = PixelsOf(key.image);
    if (pixels != nullptr) {
        const Uint32 format = RectOpaque(key.image, key.source) ? targetFormat_ : pixels->format->format;
        texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, key.width, key.height);
        SDL_Surface* into = nullptr;
        if (texture != nullptr && SDL_LockTextureToSurface(texture, nullptr, &into) == 0) {
            const bool copied = CopyRectangle(pixels, key.source, into);
            SDL_UnlockTexture(texture);
            if (!copied) {
                SDL_DestroyTexture(texture);
                texture = nullptr;
            }
        }
    }
    if (texture == nullptr) {
        Log::Error("Picture " + ImageStore::PathOf(key.image) + ": no scaled copy: " + SDL_GetError());
    }
    scaled_.emplace(key, ScaledCopy{texture, frame_});
    copyBytes_ += PixelBytes(key.width, key.height);
    return texture;
}

void Painter::MakeRoomForCopy(const ScaledKey& key) {
    for (;;) {
        // The least recently drawn copy, and the least recently drawn of the same rectangle; copies drawn
        // in this frame stay.
        int sizes = 0;
        auto oldest = scaled_.end(), oldestSize = scaled_.end();
        for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
            const bool sameRectangle = it->first.image == key.image && it->first.source == key.source;
            sizes += sameRectangle ? 1 : 0;
            if (it->second.lastUsed == frame_) {
                continue;
            }
            if (oldest == scaled_.end() || it->second.lastUsed < oldest->second.lastUsed) {
                oldest = it;
            }
            if (sameRectangle &&
                (oldestSize == scaled_.end() || it->second.lastUsed < oldestSize->second.lastUsed)) {
                oldestSize = it;
            }
        }
        auto goes = scaled_.end();
        if (sizes >= kSizesKept) {
            goes = oldestSize;
        } else if (copyBytes_ + PixelBytes(key.width, key.height) > kCopyBytesKept) {
            goes = oldest;
        }
        if (goes == scaled_.end()) {
            return;
        }
        EraseCopy(goes);
    }
}

Painter::ScaledCopies::iterator Painter::EraseCopy(ScaledCopies::iterator copy) {
    if (copy->second.texture != nullptr) {
        SDL_DestroyTexture(copy->second.texture);
    }
    copyBytes_ -= PixelBytes(copy->first.width, copy->first.height);
    return scaled_.erase(copy);
}

void Painter::Flush() {
    if (!indices_.empty()) {
        SDL_Texture* texture = batchImage_ == kNoImage ? nullptr : TextureOf(batchImage_);
        const SDL_BlendMode blend = batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, blend);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
        }
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        if (texture == nullptr) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        ++stats_.drawCalls;
    }
    vertices_.clear();
    indices_.clear();
}

bool Painter::CopyQuad(const DrawItem& item, const Vector2 (&corners)[4], bool opaque) {
    if (!Upright(corners)) {
        return false;
    }
    Flush();
    const SDL_Rect to = RectOf(corners);
    const SDL_Color color = ToSdl(item.color);
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (item.image == kNoImage) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &to);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        const Picture& picture = PictureOf(item.image);
        const PixelRect s = SourceAsCopied(item.source, picture.width, picture.height);
        SDL_Texture* texture = nullptr;
        SDL_Rect from{s.x, s.y, s.w, s.h};
        const SDL_Rect* fromPtr = &from;
        if (s.w == to.w && s.h == to.h && (picture.inTargetLayout || !RectOpaque(item.image, s))) {
            texture = TextureOf(item.image);
        } else {
            texture = ScaledOf({item.image, s, to.w, to.h});
            fromPtr = nullptr;
        }
        if (texture == nullptr) {
            return true;
        }
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopy(renderer_, texture, fromPtr, &to);
    }
    ++stats_.drawCalls;
    ++stats_.copies;
    ++stats_.quads;
    stats_.opaque += opaque ? 1 : 0;
    return true;
}

void Painter::AddQuad(const DrawItem& item, const Vector2 (&corners)[4]) {
    // A picture that cannot be shown draws nothing rather than a plain box.
    if (item.image != kNoImage && !PictureOf(item.image).shown) {
        return;
    }
    const bool opaque = IsOpaque(item);
    if (software_ && CopyQuad(item, corners, opaque)) {
        return;
    }
    if (item.image != batchImage_ || opaque != batchOpaque_) {
        Flush();
        batchImage_ = item.image;
        batchOpaque_ = opaque;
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
    stats_.opaque += opaque ? 1 : 0;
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
    batchOpaque_ = false;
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

std::size_t Painter::BytesHeld() const {
    std::size_t bytes = 0;
    for (const Picture& p : pictures_) {
        if (p.texture != nullptr) {
            bytes += PixelBytes(static_cast<int>(p.width), static_cast<int>(p.height));
        }
    }
    return bytes + copyBytes_;
}

void Painter::LetGoOfPicturesNotIn(const DrawList& list) {
    needed_.assign(pictures_.size(), false);
    for (const std::vector<DrawItem>* items : {&list.world, &list.screen}) {
        for (const DrawItem& item : *items) {
            if (item.image < needed_.size()) {
                needed_[item.image] = true;
            }
        }
    }
    // What the scene asked for while it was built shows later (a menu under a fade, a pop-up).
    for (ImageId image = 1; image < needed_.size(); ++image) {
        needed_[image] = needed_[image] || ImageStore::LastAskedFor(image) > asksAtLastScene_;
    }
    asksAtLastScene_ = ImageStore::AskSerial();
    for (ImageId image = 1; image < pictures_.size(); ++image) {
        if (!needed_[image] && pictures_[image].looked) {
            LetGoOfPicture(image);
        }
    }
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        it = it->first.image < needed_.size() && !needed_[it->first.image] ? EraseCopy(it) : std::next(it);
    }
}

void Painter::Picture::Release() {
    // On the software renderer the surface only describes the texture's pixels: it goes first.
    if (pixels != nullptr) {
        SDL_FreeSurface(pixels);
    }
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    *this = {};
}

void Painter::LetGoOfPicture(ImageId image) {
    pictures_[image].Release();
    ImageStore::Release(image);
}

void Painter::LetGoOfCopiesUnusedSince(std::uint64_t frame) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        it = it->second.lastUsed < frame ? EraseCopy(it) : std::next(it);
    }
}

Painter::Stats Painter::Paint(const DrawList& list, int width, int height) {
    ++frame_;
    stats_ = {};
    const bool newScene = list.scene != paintedScene_;
    if (newScene) {
        LetGoOfPicturesNotIn(list);
        paintedScene_ = list.scene;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const float fx = static_cast<float>(width) / list.screenSize.x;
    const float fy = static_cast<float>(height) / list.screenSize.y;
    // The view's place in the output, on whole pixels.
    const bool allOfIt = list.viewport.size().x <= 0.0f || list.viewport.size().y <= 0.0f;
    const Vector2 portMin = allOfIt ? Vector2{} : list.viewport.min();
    const Vector2 portSize = allOfIt ? list.screenSize : list.viewport.size();
    const SDL_Rect port{
        static_cast<int>(std::lround(portMin.x * fx)), static_cast<int>(std::lround(portMin.y * fy)),
        static_cast<int>(std::lround(portSize.x * fx)), static_cast<int>(std::lround(portSize.y * fy))};
    const bool wholeOutput = port.x == 0 && port.y == 0 && port.w == width && port.h == height;
    const Vector2 lo = list.view.min();
    const Vector2 hi = list.view.max();
    const float sx = static_cast<float>(port.w) / (hi.x - lo.x);
    const float sy = static_cast<float>(port.h) / (hi.y - lo.y);
    const Vector2 origin{static_cast<float>(port.x), static_cast<float>(port.y)};
    // Corners land on whole pixels, so that neighbouring tiles share their edge exactly.
    const auto toView = [&](Vector2 p) {
        return Vector2{origin.x + std::round((p.x - lo.x) * sx), origin.y + std::round((hi.y - p.y) * sy)};
    };
    // Black bars outside the view, the camera's background inside it; neither shows when an opaque
    // backdrop covers the view and the view is all of the output.
    bool covered = false;
    if (list.hasCamera && !list.world.empty() && wholeOutput) {
        const DrawItem& first = list.world.front();
        const Vector2 corners[4] = {toView(first.corners[0]), toView(first.corners[1]),
                                    toView(first.corners[2]), toView(first.corners[3])};
        int outputWidth = 0, outputHeight = 0;
        covered = SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0 &&
                  outputWidth == width && outputHeight == height && CoversView(first, corners, width, height);
    }
    if (!covered) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (list.hasCamera) {
        if (!covered) {
            // Opaque, so set rather than blended: the same pixels at a fraction of the cost.
            const SDL_Color bg = ToSdl(list.background);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(renderer_, &port);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            ++stats_.drawCalls;
        }
        // The world's items that stick out of the view stay out of the bars beside it.
        if (!wholeOutput) {
            SDL_RenderSetClipRect(renderer_, &port);
        }
        PaintItems(list.world, toView, 1.0f);
        if (!wholeOutput) {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    }
    PaintItems(
        list.screen,
        [&](Vector2 p) {
            return Vector2{std::round(p.x * fx), std::round(p.y * fy)};
        },
        fy);
    if (newScene) {
        LetGoOfCopiesUnusedSince(frame_);
    }
    if (frame_ % 60 == 0) {
        ForgetOldTexts();
    }
    return stats_;
}

} // namespace engine
