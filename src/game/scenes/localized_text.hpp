#pragma once
// Shows the language table's text under `key` in the label on its object, looked up each time the
// label is shown (the table is made by the game controller at start-up).

#include "engine/core/behaviour.hpp"

#include <string>

namespace game {

class LocalizedText : public engine::BehaviourOf<LocalizedText> {
public:
    std::string key;

    void OnEnable() override;
};

} // namespace game
