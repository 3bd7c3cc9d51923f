#pragma once
// The object kinds the fixture levels place, with the properties each takes. Every kind's build function
// keeps what it saw on the object it built, for the level-file tests to read; the parser's fuzz target
// only parses, so it never builds.

#include "engine/core/behaviour.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tilemap/object_kind_registry.hpp"

#include <memory>
#include <string>

namespace test {

// What a fixture kind's build function saw, kept on the object it built.
class Built : public engine::BehaviourOf<Built> {
public:
    std::string kind;
    engine::TiledObject description;
};

inline std::shared_ptr<engine::ObjectKindRegistry> FixtureKinds() {
    auto kinds = std::make_shared<engine::ObjectKindRegistry>();
    const auto keep = [](std::string kind, int layer, std::string tag) {
        return [kind, layer, tag](engine::SceneObject& o, const engine::TiledObject& d) {
            if (layer >= 0) { // else the object layer's
                o.SetLayer(layer);
            }
            o.SetTag(tag);
            Built& b = o.AddBehaviour<Built>();
            b.kind = kind;
            b.description = d;
        };
    };
    kinds->Add("Coin", keep("Coin", 11, "Coin"));
    kinds->Add("CoinMatic", keep("CoinMatic", 12, "Untagged")).Int("spawnCount", 1).Int("coinDirection", 0);
    kinds->Add("Enemy", keep("Enemy", -1, "Untagged"))
        .Int("enemyType", 0)
        .Bool("isGoingRight", false)
        .Float("speed", 1.0f);
    kinds->Add("SupriseBox", keep("SupriseBox", 9, "SupriseBox"));
    kinds->Add("TutorialPoint", keep("TutorialPoint", 12, "Untagged")).String("message");
    kinds->Add("LevelEnd", keep("LevelEnd", 12, "Untagged"));
    return kinds;
}

} // namespace test
