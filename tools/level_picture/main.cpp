// level-picture: renders a whole level to one wide PNG through the game's own drawing, headless. The level
// is built as the game builds it (backdrop, tiles, pick-ups, enemies, the runner at its start), the
// interface hidden and game time stopped; the main camera steps along the level a screen at a time and
// each screen is painted by the game's renderer, then the screens are laid side by side.
//
//   level-picture [--content-dir DIR] [--from X] [--to X] LEVEL OUT.png
//
// --from and --to keep the screens that show that stretch of x (world units), for a closer look.

#include "engine/ads/ads.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/offscreen_target.hpp"
#include "engine/render/renderer.hpp"
#include "game/level/camera_follow.hpp"
#include "game/level/level_manager.hpp"
#include "game/scenes/scene_list.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
// World units a screen shows across: 64 pixels a unit.
constexpr float kScreenUnits = kScreenWidth / 64.0f;
constexpr int kLevelUnits = 240;

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path content = fs::path(SEASONS_SOURCE_DIR) / "content";
    std::vector<std::string> rest;
    float from = 0.0f;
    float to = static_cast<float>(kLevelUnits);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content-dir" && i + 1 < argc) {
            content = argv[++i];
        } else if (a == "--from" && i + 1 < argc) {
            from = std::strtof(argv[++i], nullptr);
        } else if (a == "--to" && i + 1 < argc) {
            to = std::strtof(argv[++i], nullptr);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() != 2 || !game::LevelOfScene(rest[0])) {
        std::fprintf(stderr, "usage: level-picture [--content-dir DIR] [--from X] [--to X] LEVEL OUT.png\n");
        return 2;
    }
    const std::string level = rest[0];
    const fs::path out = rest[1];

    engine::Log::SetEcho(false);
    engine::Content::SetRoots({content});
    engine::World world;
    world.Get<engine::Audio>().OpenSilent("level picture");
    world.Get<engine::Input>();
    game::RegisterScenes(world);
    world.Get<engine::Ads>().SetMode(engine::HouseNetworkMode::Off);
    if (!world.LoadFirstScene()) {
        return 1;
    }
    game::PrepareDirectStart(level);
    world.LoadScene(level);
    game::LevelManager* manager = nullptr;
    for (int frame = 0; frame < 600 && manager == nullptr; ++frame) {
        world.Step(1.0f / 60.0f);
        manager = world.FindObjectOfType<game::LevelManager>();
    }
    engine::Camera* camera = engine::Camera::main(world);
    if (manager == nullptr || camera == nullptr) {
        std::fprintf(stderr, "level-picture: %s did not load\n", level.c_str());
        return 1;
    }
    // A still world: no follow, no interface over the level.
    world.Step(1.0f / 60.0f);
    world.time().timeScale = 0.0f;
    if (auto* follow = camera->sceneObject().GetBehaviour<game::CameraFollow>()) {
        follow->SetEnabled(false);
    }
    if (engine::SceneObject* canvas = world.Find("Canvas")) {
        canvas->SetActive(false);
    }

    const int first = std::max(0, static_cast<int>(from / kScreenUnits));
    const int last = std::max(first, std::min(static_cast<int>(kLevelUnits / kScreenUnits + 0.999f),
                                              static_cast<int>(to / kScreenUnits + 0.999f)));
    const int screens = last - first;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, screens * kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
    engine::OffscreenTarget target(kScreenWidth, kScreenHeight);
    if (picture == nullptr || !target.ok()) {
        std::fprintf(stderr, "level-picture: no picture to paint on\n");
        return 1;
    }
    engine::SceneObject& eye = camera->sceneObject();
    for (int s = 0; s < screens; ++s) {
        const engine::Vector3 at = eye.position();
        eye.SetPosition({(first + s + 0.5f) * kScreenUnits, at.y, at.z});
        world.Step(1.0f / 60.0f);
        target.Paint(world.Get<engine::Renderer>().drawList());
        const fs::path strip = out.string() + ".part.png";
        if (!target.SavePng(strip)) {
            return 1;
        }
        SDL_Surface* part = IMG_Load(strip.c_str());
        fs::remove(strip);
        if (part == nullptr) {
            return 1;
        }
        SDL_Rect where{s * kScreenWidth, 0, kScreenWidth, kScreenHeight};
        SDL_BlitSurface(part, nullptr, picture, &where);
        SDL_FreeSurface(part);
    }
    const bool saved = engine::SaveSurfacePng(picture, out);
    SDL_FreeSurface(picture);
    if (saved) {
        std::printf("%s: %d x %d written to %s\n", level.c_str(), screens * kScreenWidth, kScreenHeight,
                    out.c_str());
    }
    return saved ? 0 : 1;
}
