#include "level_picture.hpp"

#include "engine/ads/ads.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image_store.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/tile_map_renderer.hpp"
#include "engine/tilemap/tile_map.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/level_manager.hpp"
#include "game/scenes/backdrop.hpp"
#include "game/scenes/scene_list.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace picture {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Extent {
    engine::Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    engine::Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};

    void Add(engine::Vector2 a, engine::Vector2 b) {
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    }
    bool empty() const { return lo.x > hi.x; }
};

bool Under(const engine::SceneObject& object, const engine::SceneObject* root) {
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (o == root) {
            return true;
        }
    }
    return false;
}

// The cells of a tile map that hold a tile, in world units.
void AddTiles(const engine::TileMap& map, Extent& extent) {
    for (int y = 0; y < map.height(); ++y) {
        if (map.TilesInRow(y) == 0) {
            continue;
        }
        for (int x = 0; x < map.width(); ++x) {
            if (map.IdAt(x, y) >= 0) {
                const engine::Cell cell{map.origin().x + x, map.origin().y + y};
                const engine::Vector3 corner = map.CellToWorld(cell);
                extent.Add(corner.xy(), corner.xy() + engine::Vector2{1.0f, 1.0f});
            }
        }
    }
}

} // namespace

LevelPicture::LevelPicture(std::vector<std::filesystem::path> roots, std::string level)
    : roots_(std::move(roots)), level_(std::move(level)) {}

// The level's length and depth are its tiles'; its height is that of its highest tile or object, the
// backdrop aside. Pictures outside the tiles' length or below them are not the level's (the pick-up effect
// waits far below the level until a coin is taken), nor are empty sprites (a puff not yet raised).
engine::Bounds LevelPicture::LevelContent(engine::World& world, const engine::SceneObject* backdrop) {
    Extent tiles;
    std::vector<engine::TileMapRenderer*> maps;
    world.FindObjectsOfType(maps);
    for (const engine::TileMapRenderer* r : maps) {
        if (const auto* map = r->sceneObject().GetBehaviour<engine::TileMap>();
            map != nullptr && r->enabled()) {
            AddTiles(*map, tiles);
        }
    }
    if (tiles.empty()) {
        return {};
    }
    float top = tiles.hi.y;
    std::vector<engine::SpriteRenderer*> sprites;
    world.FindObjectsOfType(sprites);
    for (const engine::SpriteRenderer* s : sprites) {
        if (!s->enabled() || !s->sprite || Under(s->sceneObject(), backdrop)) {
            continue;
        }
        const engine::Bounds b = s->bounds();
        if (b.max().x >= tiles.lo.x && b.min().x <= tiles.hi.x && b.max().y >= tiles.lo.y) {
            top = std::max(top, b.max().y);
        }
    }
    return engine::Bounds::FromMinMax(tiles.lo, {tiles.hi.x, top});
}

// The commonest colour of one pixel row of a sprite's picture: the sky's colour at its top, the ground's
// at its bottom, without the odd flower or cloud edge on that row.
engine::Color LevelPicture::RowColor(const engine::Sprite& sprite, int row) {
    SDL_Surface* pixels = engine::ImageStore::Pixels(sprite.image);
    if (pixels == nullptr || row < 0 || row >= pixels->h || SDL_LockSurface(pixels) != 0) {
        return engine::Color::White();
    }
    std::map<Uint32, int> counts;
    const auto* line = reinterpret_cast<const Uint8*>(pixels->pixels) + row * pixels->pitch;
    const int bytes = pixels->format->BytesPerPixel;
    for (int x = std::max(0, sprite.rect.x); x < std::min(pixels->w, sprite.rect.x + sprite.rect.w); ++x) {
        Uint32 value = 0;
        std::memcpy(&value, line + x * bytes, static_cast<std::size_t>(bytes));
        ++counts[value];
    }
    SDL_UnlockSurface(pixels);
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    if (commonest == counts.end()) {
        return engine::Color::White();
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(commonest->first, pixels->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The backdrop as the picture shows it: kept at the game camera's height instead of following the view,
// with the colour of its sky's top row carried on above it and that of its ground's bottom row below it,
// over the picture's height.
void LevelPicture::LayBackdropForPicture(engine::World& world, engine::SceneObject& backdrop) const {
    if (auto* drift = backdrop.GetBehaviour<game::Backdrop>()) {
        drift->SetEnabled(false);
    }
    std::vector<engine::SceneObject*> skies = backdrop.children();
    for (engine::SceneObject* sky : skies) {
        const auto* picture = sky->GetBehaviour<engine::SpriteRenderer>();
        if (picture == nullptr || !picture->sprite) {
            continue;
        }
        const engine::Sprite& whole = picture->sprite;
        const engine::Bounds local = whole.localBounds();
        struct Edge {
            const char* name;
            int row;      // the picture's pixel row whose colour carries on
            float pivotY; // the box's end that meets the picture
            float localY; // where that end is
            float units;  // how far the box reaches
        };
        const Edge edges[] = {
            {"SkyAbove", whole.rect.y, 0.0f, local.max().y, shown_.max().y - (cameraHeight_ + local.max().y)},
            {"GroundBelow", whole.rect.y + whole.rect.h - 1, 1.0f, local.min().y,
             (cameraHeight_ + local.min().y) - shown_.min().y},
        };
        for (const Edge& e : edges) {
            if (e.units <= 0.0f) {
                continue;
            }
            auto& object = world.CreateObject(e.name, sky);
            object.SetLocalPosition({local.center.x, e.localY, 0.0f});
            const engine::Color row = RowColor(whole, e.row);
            const engine::Color tint = picture->color;
            const engine::Color color{row.r * tint.r, row.g * tint.g, row.b * tint.b, row.a * tint.a};
            object
                .AddBehaviour<engine::SpriteRenderer>(
                    engine::Sprite::Plain({local.size().x, e.units}, {0.5f, e.pivotY}), color)
                .sortingOrder = picture->sortingOrder;
        }
    }
}

// The backdrop's copies, one picture width apart, stay on the same marks along the level whatever screen
// is painted, so that neighbouring screens show neighbouring parts of one long row of pictures.
void LevelPicture::PlaceBackdrop(engine::SceneObject& backdrop, float viewX) const {
    if (backdropWidth_ <= 0.0f) {
        return;
    }
    const float left = viewX - kScreenUnitsX * 0.5f;
    const float mark = std::floor((left + backdropWidth_ * 0.5f) / backdropWidth_) * backdropWidth_;
    backdrop.SetPosition({mark, cameraHeight_, 0.0f});
}

bool LevelPicture::Paint(float from, float to, std::string& error) {
    engine::Log::SetEcho(false);
    engine::Content::SetRoots(roots_);
    engine::PreferenceStore::Instance().DeleteAll();
    engine::World world;
    world.Get<engine::Audio>().OpenSilent("level picture");
    world.Get<engine::Input>();
    game::RegisterScenes(world);
    world.Get<engine::Ads>().SetMode(engine::HouseNetworkMode::Off);
    if (!game::LevelOfScene(level_)) {
        error = level_ + " is not a level";
        return false;
    }
    if (!world.LoadFirstScene()) {
        error = "the first scene did not load";
        return false;
    }
    game::PrepareDirectStart(level_);
    world.LoadScene(level_);
    game::LevelManager* manager = nullptr;
    for (int frame = 0; frame < 600 && manager == nullptr; ++frame) {
        world.Step(kFrameSeconds);
        manager = world.FindObjectOfType<game::LevelManager>();
    }
    engine::Camera* camera = engine::Camera::main(world);
    if (manager == nullptr || camera == nullptr) {
        error = level_ + " did not load";
        return false;
    }

    // A still world: no follow, no interface over the level.
    world.Step(kFrameSeconds);
    world.time().timeScale = 0.0f;
    engine::SceneObject& eye = camera->sceneObject();
    if (auto* follow = eye.GetBehaviour<game::CameraFollow>()) {
        follow->SetEnabled(false);
    }
    if (engine::SceneObject* canvas = world.Find("Canvas")) {
        canvas->SetActive(false);
    }
    cameraHeight_ = eye.position().y;
    const engine::Bounds gameView = camera->viewBounds();

    engine::SceneObject* backdrop = world.Find("Backdrop");
    content_ = LevelContent(world, backdrop);
    if (content_.size().x <= 0.0f) {
        error = level_ + " has no tiles";
        return false;
    }
    const float left = std::floor(std::max(from, content_.min().x) / kScreenUnitsX) * kScreenUnitsX;
    const float right = std::min(to, content_.max().x);
    const int columns = std::max(1, static_cast<int>(std::ceil((right - left) / kScreenUnitsX)));
    // At least what the game's camera shows, and the level's height around it.
    const float bottom = std::floor(std::min(content_.min().y - kMargin, gameView.min().y));
    const float top = std::ceil(std::max(content_.max().y + kMargin, gameView.max().y));
    const int rows = std::max(1, static_cast<int>(std::ceil((top - bottom) / kScreenUnitsY)));
    shown_ = engine::Bounds::FromMinMax({left, bottom}, {left + columns * kScreenUnitsX, top});
    width_ = columns * kScreenWidth;
    height_ = static_cast<int>(std::lround((top - bottom) * kPixelsPerUnit));
    rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);

    if (backdrop != nullptr) {
        if (const auto* sky = backdrop->GetBehaviourInChildren<engine::SpriteRenderer>()) {
            backdropWidth_ = sky->sprite.size().x;
        }
        LayBackdropForPicture(world, *backdrop);
    }

    engine::OffscreenTarget target(kScreenWidth, kScreenHeight);
    if (!target.ok()) {
        error = "no picture to paint on";
        return false;
    }
    const float eyeZ = eye.position().z;
    for (int row = 0; row < rows; ++row) {
        const float viewY = bottom + (static_cast<float>(row) + 0.5f) * kScreenUnitsY;
        // The screen's top edge in the picture: the rows go up from the picture's bottom.
        const int topPixel = height_ - (row + 1) * kScreenHeight;
        for (int column = 0; column < columns; ++column) {
            const float viewX = left + (static_cast<float>(column) + 0.5f) * kScreenUnitsX;
            eye.SetPosition({viewX, viewY, eyeZ});
            if (backdrop != nullptr) {
                PlaceBackdrop(*backdrop, viewX);
            }
            world.Step(kFrameSeconds);
            target.Paint(world.Get<engine::Renderer>().drawList());
            for (int y = std::max(0, -topPixel); y < kScreenHeight; ++y) {
                std::uint8_t* out =
                    &rgba_[(static_cast<std::size_t>(topPixel + y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(column * kScreenWidth)) *
                           4u];
                for (int x = 0; x < kScreenWidth; ++x) {
                    const engine::Color c = target.PixelAt(x, y);
                    *out++ = engine::ColorByte(c.r);
                    *out++ = engine::ColorByte(c.g);
                    *out++ = engine::ColorByte(c.b);
                    *out++ = 255;
                }
            }
        }
    }
    return true;
}

engine::Color LevelPicture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return engine::Color::Clear();
    }
    const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                    static_cast<std::size_t>(x)) *
                                   4u];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

engine::Color LevelPicture::ColorAt(engine::Vector2 world) const {
    const auto x = static_cast<int>(std::floor((world.x - shown_.min().x) * kPixelsPerUnit));
    const auto y = static_cast<int>(std::floor((shown_.max().y - world.y) * kPixelsPerUnit));
    return PixelAt(x, y);
}

bool LevelPicture::SavePng(const std::filesystem::path& file) const {
    if (rgba_.empty()) {
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const bool saved = engine::SaveSurfacePng(surface, file);
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace picture
