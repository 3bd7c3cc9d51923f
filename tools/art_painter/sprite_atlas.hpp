#pragma once

#include "painter.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Where one sprite sits in its sheet, in pixels from the sheet's top-left.
struct SpriteRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// One sheet of sprites: each sprite is painted on its own canvas, then the sheet packs them in shelves
// 2 px apart and writes `<sheet>.png` with `<sheet>.atlas.xml` beside it.
class SpriteAtlas {
public:
    static constexpr int kPadding = 2;

    // Whether a painting stays inside its canvas (anything past an edge would show cut off flat there,
    // and the painter stops with an error) or is a picture meant to run off its edges (a banner).
    enum class Edges { Inside, Bleed };

    explicit SpriteAtlas(std::string sheetName, int pixelsPerUnit = 64);

    // Paints sprite `name` on a `width` x `height` canvas. The pivot is normalised within the sprite,
    // (0, 0) its bottom-left corner. Names must be unique within the sheet.
    void add(const std::string& name, int width, int height, double pivotX, double pivotY,
             const std::function<void(Painter&)>& paint, Edges edges = Edges::Inside);

    const std::string& sheetName() const { return sheetName_; }
    std::vector<std::string> spriteNames() const;

    // Packs the sprites and writes the sheet image and its atlas into `artDir`.
    void write(const std::filesystem::path& artDir) const;

private:
    struct Sprite {
        std::string name;
        int width = 0;
        int height = 0;
        double pivotX = 0.0;
        double pivotY = 0.0;
        Surface canvas;
    };

    // Shelf packing, tallest first; fills `placed` (in sprite order) and the sheet size.
    void pack(int sheetWidth, std::vector<SpriteRect>& placed, int& sheetHeight) const;
    // Throws if two placed sprites come closer than the padding or one leaves the sheet.
    static void validate(const std::vector<SpriteRect>& placed, int sheetWidth, int sheetHeight);
    std::string atlasXml(const std::vector<SpriteRect>& placed) const;

    std::string sheetName_;
    int pixelsPerUnit_;
    std::vector<Sprite> sprites_;
};
