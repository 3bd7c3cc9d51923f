#include "level_trial.hpp"

#include "engine/ads/ads.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/preference_store.hpp"
#include "game/level/coin_matic.hpp"
#include "game/level/level_manager.hpp"
#include "game/physics/player_controller.hpp"
#include "game/player/player_input.hpp"
#include "game/scenes/scene_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace solver {

namespace {

// Coins still lying there, and every box and machine.
void NotePickupsLeft(const engine::World& world, TrialOutcome& out) {
    std::vector<engine::SceneObject*> found;
    world.FindAllWithTag("Coin", found);
    for (const engine::SceneObject* o : found) {
        out.coinsLeft.push_back({o->position().x, o->position().y});
    }
    // Copied before the boxes and machines are added, so coinsLeft holds coins alone.
    out.pickupsLeft = out.coinsLeft;
    found.clear();
    world.FindAllWithTag("SupriseBox", found);
    for (const engine::SceneObject* o : found) {
        out.pickupsLeft.push_back({o->position().x, o->position().y});
    }
    std::vector<game::CoinMatic*> machines;
    world.FindObjectsOfType(machines);
    for (const game::CoinMatic* m : machines) {
        out.pickupsLeft.push_back({m->sceneObject().position().x, m->sceneObject().position().y});
    }
}

} // namespace

LevelTrial::LevelTrial(std::filesystem::path contentDir, std::string scene, std::filesystem::path overlayDir)
    : contentDir_(std::move(contentDir)), scene_(std::move(scene)), overlayDir_(std::move(overlayDir)) {}

namespace {

// Whether the runner stands in frame `i` of `reference` where it stands now (the last of `out`'s frames),
// running the same way: its speed on the ground swings about the run speed frame by frame, and the swing
// it settles into on landing decides how far it gets from then on, so the last two steps must match too.
bool OnTheWayOf(const TrialOutcome& reference, const TrialOutcome& out, std::size_t i) {
    constexpr float kSamePlace = 0.02f;
    constexpr float kSameHeight = 0.01f;
    constexpr float kSameStep = 1e-4f;
    const std::vector<float>& x = out.path;
    const std::vector<float>& rx = reference.path;
    if (i < 2 || i >= rx.size() || i + 1 != x.size() || out.groundedPath[i] == 0 ||
        reference.groundedPath[i] == 0) {
        return false;
    }
    return std::abs(rx[i] - x[i]) < kSamePlace && std::abs(reference.pathY[i] - out.pathY[i]) < kSameHeight &&
           std::abs((rx[i] - rx[i - 1]) - (x[i] - x[i - 1])) < kSameStep &&
           std::abs((rx[i - 1] - rx[i - 2]) - (x[i - 1] - x[i - 2])) < kSameStep;
}

} // namespace

TrialOutcome LevelTrial::Run(const engine::TouchPlan& plan, int frameLimit, TrialJoin join) const {
    engine::Log::SetEcho(std::getenv("LEVEL_TRIAL_LOG") != nullptr);
    if (overlayDir_.empty()) {
        engine::Content::SetRoots({contentDir_});
    } else {
        engine::Content::SetRoots({overlayDir_, contentDir_});
    }
    // Progress of earlier trials must not change this one: every run starts from an empty store, as a
    // first run of the program with a fresh data folder does.
    engine::PreferenceStore::Instance().DeleteAll();

    // The program's own start: the first scene's persistent objects, then the level as `--scene` loads it.
    engine::World world;
    world.Get<engine::Audio>().OpenSilent("level trial");
    engine::Input& input = world.Get<engine::Input>();
    input.SetScript(plan.ToScript(kFrameSeconds));
    game::RegisterScenes(world);
    world.Get<engine::Ads>().SetMode(engine::HouseNetworkMode::Fill);
    TrialOutcome out;
    if (!world.LoadFirstScene()) {
        return out;
    }
    game::PrepareDirectStart(scene_);
    world.LoadScene(scene_);

    const game::LevelManager* level = nullptr;
    const game::PlayerInput* player = nullptr;
    const game::PlayerController* controller = nullptr;
    int headwayFrame = 0;
    float headwayX = -1e9f;
    float headwayY = -1e9f;
    const auto frameSeconds = static_cast<float>(kFrameSeconds);
    for (int frame = 1; frame <= frameLimit; ++frame) {
        world.Step(frameSeconds);
        out.frames = frame;
        if (level == nullptr) {
            level = world.FindObjectOfType<game::LevelManager>();
            player = world.FindObjectOfType<game::PlayerInput>();
            controller =
                player != nullptr ? player->sceneObject().GetBehaviour<game::PlayerController>() : nullptr;
            headwayFrame = frame;
            if (level == nullptr || player == nullptr) {
                continue;
            }
            out.firstLevelFrame = frame;
        }
        const float x = player->sceneObject().position().x;
        const float y = player->sceneObject().position().y;
        out.x = x;
        out.path.push_back(x);
        out.pathY.push_back(y);
        out.bestX = std::max(out.bestX, x);
        out.coins = level->levelCoins;
        out.coinPath.push_back(out.coins);
        out.totalCoins = level->totalCoins;
        out.endFrame = frame;
        const bool grounded = controller != nullptr && controller->collisionState.below;
        if (grounded) {
            out.lastGroundedFrame = frame;
        }
        out.groundedPath.push_back(grounded ? 1 : 0);
        out.statePath.push_back(static_cast<std::uint8_t>(player->state()));
        if (player->state() == game::PlayerState::LeftWall ||
            player->state() == game::PlayerState::RightWall) {
            out.wallSlideFrames.push_back(frame);
        }
        if (level->finished()) {
            out.end = TrialEnd::Finished;
            out.stars = level->finishStars();
            break;
        }
        if (player->state() == game::PlayerState::Dead ||
            level->playerHealth < game::LevelManager::kStartHealth) {
            out.end = TrialEnd::Died;
            break;
        }
        if (join.reference != nullptr && frame >= join.fromFrame &&
            out.firstLevelFrame == join.reference->firstLevelFrame &&
            OnTheWayOf(*join.reference, out, out.path.size() - 1)) {
            // From here on the run takes what the reference took.
            const TrialOutcome& r = *join.reference;
            out.end = r.end;
            out.coins += r.coins - r.CoinsAt(frame);
            out.stars = r.finished() ? game::LevelManager::StarCount(out.coins, out.totalCoins) : 0;
            out.endFrame = r.endFrame;
            out.joined = true;
            break;
        }
        out.bestY = std::max(out.bestY, y);
        // Headway is getting further right, or higher than since the last step right (a chimney climbed by
        // wall jumps goes left and right, and may stay below heights reached before it).
        if (x > headwayX + 0.1f) {
            headwayX = x;
            headwayY = y;
            headwayFrame = frame;
        } else if (y > headwayY + 0.1f) {
            headwayY = y;
            headwayFrame = frame;
        } else if (player->started() && frame - headwayFrame > kStuckFrames) {
            out.end = TrialEnd::Stuck;
            out.endFrame = headwayFrame;
            break;
        }
    }
    framesSimulated_ += out.frames;
    NotePickupsLeft(world, out);
    return out;
}

// Frames outside the run give its nearest end: with firstLevelFrame 3 and five entries, frame 10
// is index 7, clamped to 4.
float TrialOutcome::XAt(int frame) const {
    if (path.empty()) {
        return 0.0f;
    }
    const int i = std::clamp(frame - firstLevelFrame, 0, static_cast<int>(path.size()) - 1);
    return path[static_cast<std::size_t>(i)];
}

} // namespace solver

namespace solver {

// A frame past the record gives -1e9, below any real height, instead of the last height.
float TrialOutcome::BestYFrom(int frame) const {
    const int from = std::max(frame - firstLevelFrame, 0);
    float best = -1e9f;
    for (std::size_t i = static_cast<std::size_t>(from); i < pathY.size(); ++i) {
        best = std::max(best, pathY[i]);
    }
    return best;
}

// Past the end the final count holds, so a longer run can be compared with one that ended sooner.
int TrialOutcome::CoinsAt(int frame) const {
    if (coinPath.empty()) {
        return 0;
    }
    const int i = std::clamp(frame - firstLevelFrame, 0, static_cast<int>(coinPath.size()) - 1);
    return coinPath[static_cast<std::size_t>(i)];
}

// Walks back to the latest step of at least 0.01 on either axis. The loop stops at index 1, as
// each entry needs one before it; shorter paths give firstLevelFrame.
int TrialOutcome::LastMoveFrame() const {
    for (std::size_t i = path.size(); i-- > 1;) {
        if (std::abs(path[i] - path[i - 1]) >= 0.01f || std::abs(pathY[i] - pathY[i - 1]) >= 0.01f) {
            return firstLevelFrame + static_cast<int>(i);
        }
    }
    return firstLevelFrame;
}

} // namespace solver
