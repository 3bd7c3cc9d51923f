#pragma once
// Deactivates a chosen scene object two seconds after this behaviour is enabled (every enabling starts its
// own countdown).

#include "engine/core/behaviour.hpp"

namespace game {

class DisableInOneSecond : public engine::BehaviourOf<DisableInOneSecond> {
public:
    engine::SceneObject* disabledObject = nullptr; // set in the scene

    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override { disabledObject = map.Map(disabledObject); }

private:
    engine::Routine DisableInOne();
};

} // namespace game
