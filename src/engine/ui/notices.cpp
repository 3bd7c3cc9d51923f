#include "engine/ui/notices.hpp"

#include "engine/core/world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/text_block.hpp"

#include <algorithm>

namespace engine {
namespace {

// Laid out on the 1280 x 720 reference screen, scaled to the real one by its width: a dark card across
// the top, below the level's top bar, in the colours of the game's outlines and its gold.
constexpr float kReferenceWidth = 1280.0f;
constexpr float kTop = 100.0f;
constexpr float kWidth = 1000.0f;
constexpr float kHeight = 140.0f;
constexpr float kBorder = 4.0f;
constexpr float kPadding = 20.0f;
constexpr float kFontSize = 24.0f;
constexpr Color kEdge{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Color kCard{0.17f, 0.12f, 0.23f, 0.94f};

} // namespace

Notices::Notices() : text_(std::make_shared<TextBlock>()) {}

void Notices::Show(std::string_view text) {
    waiting_.emplace_back(text);
}

const std::string* Notices::showing() const {
    return onScreen_ ? &text_->text() : nullptr;
}

void Notices::BeginFrame(World& world) {
    const double now = world.time().unscaledTime;
    if (onScreen_ && now >= until_) {
        onScreen_ = false;
    }
    if (onScreen_ || waiting_.empty()) {
        return;
    }
    text_->SetText(waiting_.front());
    shown_.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
    onScreen_ = true;
    until_ = now + kSeconds;
    // Over the user interface, which added itself with its first canvas.
    Renderer& renderer = world.Get<Renderer>();
    renderer.RemoveOverlay(this);
    renderer.AddOverlay(this);
}

void Notices::DrawOverlay(DrawList& list) {
    if (!onScreen_) {
        return;
    }
    const float scale = list.screenSize.x / kReferenceWidth;
    const Vector2 size{std::min(kWidth * scale, list.screenSize.x), kHeight * scale};
    const Vector2 topLeft{(list.screenSize.x - size.x) * 0.5f, kTop * scale};
    const Sprite plain = Sprite::Plain({1.0f, 1.0f});
    list.AddScreenQuad(plain, kEdge, topLeft, size);
    const Vector2 border{kBorder * scale, kBorder * scale};
    list.AddScreenQuad(plain, kCard, topLeft + border, size - border * 2.0f);
    const Vector2 padding{kPadding * scale, kPadding * scale};
    list.AddScreenText(text_, topLeft + padding, size - padding * 2.0f, kFontSize * scale,
                       TextAlignment::MiddleCenter, Color::White());
}

} // namespace engine
