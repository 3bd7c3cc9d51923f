#pragma once
// The loading screen's root: the labels and the bar that the scene controller fills in while a level
// loads. It has no operations of its own; the loading-screen template sets its fields.

#include "engine/core/behaviour.hpp"

namespace engine {
class UiRect;
class UiText;
} // namespace engine

namespace game {

class LevelLoaderUI : public engine::BehaviourOf<LevelLoaderUI> {
public:
    // The act's localised title.
    engine::UiText* actTitle = nullptr;
    // The act number, "-" and the level number.
    engine::UiText* levelTitle = nullptr;
    // The loading bar; its width grows with the load.
    engine::UiRect* barRect = nullptr;

    void RemapReferences(const engine::CloneMap& map) override;
};

} // namespace game
