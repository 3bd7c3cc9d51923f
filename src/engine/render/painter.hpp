#pragma once
// Draws a frame's draw list on an SDL renderer: the camera's background, the world items mapped through
// the camera's view, then the screen items, back to front. Pictures become textures on first use and text
// labels are rasterised when their text or look changes; both are kept for the renderer's life.
//
// How quads go out depends on the renderer. On a graphics card, runs of quads from the same picture go out
// as one SDL_RenderGeometry call. SDL's software renderer gains nothing from batching and rasterises
// geometry slowly, so there an upright quad (a tile, the backdrop, most sprites) is a rectangle copy: at
// its own size straight from the picture, scaled through a copy of that rectangle smoothed to the size it
// is drawn at, made once and kept. Either way a quad whose pixels are all opaque is drawn without blending,
// and the background fill is skipped when an opaque quad covers the whole view.
//
// Only the program's presenters and the benchmarks use this; the rest of the engine builds lists.

#include "engine/render/draw_list.hpp"
#include "engine/render/text_rasterizer.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// A colour channel from 0 to 1 as a byte from 0 to 255: clamped, then rounded to the nearest.
std::uint8_t ColorByte(float channel);

class Painter {
public:
    // `targetFormat`: the SDL pixel format of what a software renderer draws into; 0 to ask its window.
    explicit Painter(SDL_Renderer* renderer, std::uint32_t targetFormat = 0);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    struct Stats {
        int drawCalls = 0; // calls into the SDL renderer that draw
        int quads = 0;
        int copies = 0; // quads drawn as rectangle copies (the software renderer)
        int opaque = 0; // quads drawn without blending
        int texts = 0;
    };
    // Paints over the renderer's output of `width` x `height` pixels (the letterboxed view).
    Stats Paint(const DrawList& list, int width, int height);

private:
    struct Picture {
        SDL_Texture* texture = nullptr; // of the whole picture, made when first needed
        // On the software renderer the texture is made at once and is the only copy of the pixels: this
        // reads them (the store's decoded copy is given back).
        SDL_Surface* pixels = nullptr;
        // Every pixel opaque, so that on the software renderer the texture is in the target's own layout
        // and a rectangle drawn at its own size is copied straight from it.
        bool inTargetLayout = false;
        float width = 1.0f;
        float height = 1.0f;
        bool looked = false; // at the pixels
        bool shown = false;  // the pixels could be read (and made a texture when asked)
        bool tried = false;  // to make the texture
    };
    struct RasterisedText {
        std::uint32_t version = 0;
        TextLook look;
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0; // of the fill
        int height = 0;
        std::uint64_t lastUsed = 0;
        // Gives back the textures.
        void Release();
    };
    // A picture's rectangle smoothed to the size it is drawn at.
    struct ScaledKey {
        ImageId image;
        PixelRect source;
        int width;
        int height;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    template <class Map> void PaintItems(const std::vector<DrawItem>& items, Map map, float textScale);
    Picture& PictureOf(ImageId image);
    SDL_Texture* TextureOf(ImageId image);
    void TakePixels(ImageId image, Picture& picture, SDL_Surface* decoded);
    SDL_Surface* PixelsOf(ImageId image);
    bool IsOpaque(const DrawItem& item);
    bool RectOpaque(ImageId image, const PixelRect& rect);
    bool CoversView(const DrawItem& first, const Vector2 (&corners)[4], int width, int height);
    RasterisedText* TextOf(const DrawItem& item, float textScale);
    void AddQuad(const DrawItem& item, const Vector2 (&corners)[4]);
    bool CopyQuad(const DrawItem& item, const Vector2 (&corners)[4], bool opaque);
    SDL_Texture* ScaledOf(const ScaledKey& key);
    void DrawText(const DrawItem& item, const Vector2 (&corners)[4], float textScale);
    void Flush();
    void ForgetOldTexts();

    SDL_Renderer* renderer_;
    std::uint32_t targetFormat_;
    bool software_ = false;
    std::vector<Picture> pictures_;                  // by image id
    std::unordered_map<std::uint64_t, bool> opaque_; // by picture and rectangle
    std::unordered_map<ScaledKey, SDL_Texture*, ScaledKeyHash> scaled_;
    std::unordered_map<std::uint64_t, RasterisedText> texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    ImageId batchImage_ = kNoImage;
    bool batchOpaque_ = false;
    float inset_ = 0.0f; // texels kept off a source rectangle's edges
    std::uint64_t frame_ = 0;
    Stats stats_;
};

} // namespace engine
