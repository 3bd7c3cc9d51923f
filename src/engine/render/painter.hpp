#pragma once
// Draws a frame's draw list on an SDL renderer: the camera's background, the world items mapped through
// the camera's view into the list's viewport (black bars beside a viewport smaller than the output),
// then the screen items, back to front. Pictures become textures on first use and text labels are
// rasterised when their text or look changes. Pictures are kept while their scene is shown: when the
// first list of another scene comes, the pictures it neither draws nor asked for while it was built (see
// ImageStore::MarkAskedFor) are let go before its own are read, so that two scenes' pictures are not held
// at once (one let go and drawn later is read again); the smoothed copies that first frame did not use go
// after it.
//
// How quads go out depends on the renderer. On a graphics card, runs of quads from the same picture go out
// as one SDL_RenderGeometry call. SDL's software renderer gains nothing from batching and rasterises
// geometry slowly, so there an upright quad (a tile, the backdrop, most sprites) is a rectangle copy: at
// its own size straight from the picture, scaled through a copy of that rectangle smoothed to the size it
// is drawn at, made once and kept (a rectangle whose size is animated would make a copy every frame: of
// one rectangle only a few sizes are kept, and all copies stay within a budget, the least recently drawn
// going first). Either way a quad whose pixels are all opaque is drawn without blending,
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
    // Bytes of the pictures' textures and smoothed copies held now (four to a pixel).
    std::size_t BytesHeld() const;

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
        // Gives back the texture and the surface over its pixels, and forgets the picture.
        void Release();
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
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0; // frame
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
    void MakeRoomForCopy(const ScaledKey& key);
    using ScaledCopies = std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash>;
    ScaledCopies::iterator EraseCopy(ScaledCopies::iterator copy);
    void DrawText(const DrawItem& item, const Vector2 (&corners)[4], float textScale);
    void Flush();
    void ForgetOldTexts();
    void LetGoOfPicturesNotIn(const DrawList& list);
    void LetGoOfPicture(ImageId image);
    void LetGoOfCopiesUnusedSince(std::uint64_t frame);

    SDL_Renderer* renderer_;
    std::uint32_t targetFormat_;
    bool software_ = false;
    std::vector<Picture> pictures_;                  // by image id
    std::unordered_map<std::uint64_t, bool> opaque_; // by picture and rectangle
    ScaledCopies scaled_;
    std::size_t copyBytes_ = 0; // of the smoothed copies
    std::unordered_map<std::uint64_t, RasterisedText> texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    ImageId batchImage_ = kNoImage;
    bool batchOpaque_ = false;
    float inset_ = 0.0f; // texels kept off a source rectangle's edges
    std::uint64_t frame_ = 0;
    int paintedScene_ = 0;              // the scene of the last list painted
    std::uint64_t asksAtLastScene_ = 0; // the picture store's ask count when that scene was first drawn
    std::vector<bool> needed_;          // by image id: drawn by the first list of a new scene
    Stats stats_;
};

} // namespace engine
