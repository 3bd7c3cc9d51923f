/*
 * Turns a label into one text item of the draw list. The item points at the label's text block,
 * and the list also takes a shared reference to that block. Sizes given in canvas units are
 * multiplied by the canvas scale factor on the way.
 */
#include "engine/ui/ui_text.hpp"

#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

UiText::UiText() : block_(std::make_shared<TextBlock>()) {}

UiText::UiText(std::string_view text, float size)
    : fontSize(size), block_(std::make_shared<TextBlock>(text)) {}

// The copy builds its own block from the text, so SetText on one label leaves the other unchanged.
UiText::UiText(const UiText& o)
    : BehaviourOf(o), fontSize(o.fontSize), bold(o.bold), alignment(o.alignment), wrap(o.wrap),
      outline(o.outline), outlineColor(o.outlineColor), outlineWidth(o.outlineWidth),
      block_(std::make_shared<TextBlock>(o.text())) {}

void UiText::AddDrawItems(DrawList& list, const UiBox& box, const UiSpace& space,
                          const Canvas& canvas) const {
    const Color c = drawColor();
    if (c.a <= 0.0f || block_->text().empty()) {
        return;
    }
    const float scale = canvas.scaleFactor();
    DrawItem& item = list.screen.emplace_back();
    item.kind = DrawItem::Kind::Text;
    item.color = c;
    item.corners = canvas.ScreenCorners(box);
    item.text = block_.get();
    // Scaled elements (a popping label) scale their letters too.
    item.fontSize = fontSize * scale * space.scale.y;
    // Follows the canvas scale but not the element's own: a width of 2 at factor 1.5 gives 3.
    item.outlineWidth = outline ? outlineWidth * scale : 0.0f;
    // The outline fades with the letters: alpha 0.5 on both gives 0.25.
    item.outlineColor = {outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
    item.alignment = alignment;
    item.bold = bold;
    item.wrap = wrap;
    // The item holds a bare pointer, so this reference keeps the block alive if the label goes
    // first.
    list.texts.push_back(block_);
}

} // namespace engine
