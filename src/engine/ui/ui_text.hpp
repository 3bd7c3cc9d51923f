#pragma once
// A text label: UTF-8 text (Turkish letters included) in a size, colour and alignment within the
// element's rectangle, wrapped at its width, optionally outlined. Drawn with DejaVu Sans.

#include "engine/render/text_block.hpp"
#include "engine/ui/ui_graphic.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class UiText : public BehaviourOf<UiText, UiGraphic> {
public:
    UiText();
    explicit UiText(std::string_view text, float fontSize = 32.0f);
    UiText(const UiText& o);

    const std::string& text() const { return block_->text(); }
    void SetText(std::string_view text) { block_->SetText(text); }

    float fontSize = 32.0f; // canvas units
    bool bold = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool outline = false;
    Color outlineColor = Color::Black();
    float outlineWidth = 2.0f; // canvas units

    void AddDrawItems(DrawList& list, const UiBox& box, const UiSpace& space,
                      const Canvas& canvas) const override;

private:
    std::shared_ptr<TextBlock> block_;
};

} // namespace engine
