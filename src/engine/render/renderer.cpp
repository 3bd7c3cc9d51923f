/*
 * Keeps the registered drawables, cameras and overlays and turns them into a DrawList. AfterUpdate
 * finds what the cameras see and raises the hooks; Draw then settles the viewport, sorts the
 * drawables and lets those in view, then the overlays, add their items. The two phases share
 * checkedBounds_, boundsHold_ and checkedClock_, through which Draw reuses the bounds AfterUpdate
 * found if nothing has changed since. The lists hold plain pointers, so whatever is registered
 * must be removed before it is destroyed.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Renderer::Renderer() {
    drawables_.reserve(1024);
    sorted_.reserve(1024);
    cameras_.reserve(4);
    cameraViews_.reserve(4);
    list_.world.reserve(4096);
    list_.screen.reserve(1024);
    list_.texts.reserve(256);
}

void Renderer::Add(Drawable& d) {
    if (d.registered_) {
        return;
    }
    d.registered_ = true;
    d.visible_ = false;
    // A drawable removed and added again gets a new number, so it moves behind others of the same
    // sorting order.
    d.sequence_ = nextSequence_++;
    drawables_.push_back(&d);
    resort_ = true;
    // The newcomer has no bounds from the last visibility check, so Draw must ask for them afresh.
    boundsHold_ = false;
}

void Renderer::Remove(Drawable& d) {
    if (!d.registered_) {
        return;
    }
    d.registered_ = false;
    d.visible_ = false;
    // Phases iterate by index, so the slot is emptied now and the list compacted afterwards.
    auto it = std::find(drawables_.begin(), drawables_.end(), &d);
    if (it != drawables_.end()) {
        *it = nullptr;
        dirty_ = true;
        // sorted_ still holds the old pointer; this makes Draw rebuild it before reading it.
        resort_ = true;
    }
}

void Renderer::Add(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) {
        cameras_.push_back(&c);
    }
}

void Renderer::Remove(Camera& c) {
    std::erase(cameras_, &c);
}

// The first camera tagged MainCamera in the order they were added, else the first camera, or null
// when there is none.
Camera* Renderer::mainCamera() const {
    for (Camera* c : cameras_) {
        if (c->sceneObject().CompareTag("MainCamera")) {
            return c;
        }
    }
    return cameras_.empty() ? nullptr : cameras_.front();
}

void Renderer::AddOverlay(Overlay* overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
        overlays_.push_back(overlay);
    }
}

void Renderer::RemoveOverlay(Overlay* overlay) {
    std::erase(overlays_, overlay);
}

void Renderer::Notify(Drawable& d, bool visible) {
    SceneObject& object = d.sceneObject();
    // A hook may add behaviours to the object; those added now are not told.
    const std::size_t count = object.behaviours().size();
    // The list is fetched again at each step because a hook may grow it and move its storage; the
    // second size test covers a hook that shrinks it.
    for (std::size_t i = 0; i < count && i < object.behaviours().size(); ++i) {
        Behaviour& b = *object.behaviours()[i];
        if (visible) {
            b.OnBecameVisible();
        } else {
            b.OnBecameInvisible();
        }
    }
}

void Renderer::AfterUpdate(World& world) {
    // Hooks may enable drawables (they are checked from the next frame) or disable them (their slot empties).
    bool hooked = false;
    cameraViews_.clear();
    // The views are gathered before any hook runs, so a hook that moves a camera does not change
    // the test halfway through the list.
    for (const Camera* c : cameras_) {
        cameraViews_.push_back(c->viewBounds());
    }
    const std::size_t count = drawables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Drawable* d = drawables_[i];
        if (d == nullptr) {
            continue;
        }
        const Bounds b = d->bounds();
        d->checkedBounds_ = b;
        // With no camera this stays false, so drawables seen before are told they became
        // invisible.
        bool seen = false;
        for (const Bounds& view : cameraViews_) {
            seen = seen || view.Intersects(b);
        }
        if (seen != d->visible_) {
            // Set before the hooks run: if one disables the drawable, Remove clears visible_, and
            // a later store would undo that.
            d->visible_ = seen;
            Notify(*d, seen);
            hooked = true;
        }
    }
    Compact();
    // A hook may have moved or changed anything; otherwise the draw phase, which comes next, finds the
    // same bounds.
    boundsHold_ = !hooked;
    // Draw compares this with the clock it finds, and asks for the bounds again if they differ.
    checkedClock_ = world.transformClock();
}

// Distinct sequence numbers settle ties, so std::sort, which is not stable, cannot shuffle
// drawables of equal sorting order.
bool Renderer::InOrder(const Drawable* a, const Drawable* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->sequence_ < b->sequence_;
}

void Renderer::SetScreenSize(Vector2 size) {
    list_.screenSize = size;
    // Updated at once, so that viewport() fits the new size before the next Draw.
    viewport_ = ViewportFor(mainCamera());
}

void Renderer::SetBannerStrip(float top, float bottom) {
    bannerTop_ = std::max(0.0f, top);
    bannerBottom_ = std::max(0.0f, bottom);
}

// Width shrinks by the same factor as height. On a 1280 x 720 screen with a 72-pixel top strip,
// room is 648, the size 1152 x 648 and the corner (64, 72).
Bounds Renderer::ViewportFor(const Camera* camera) const {
    const Vector2 screen = list_.screenSize;
    const float room = screen.y - bannerTop_ - bannerBottom_;
    // Past this test 0 < room < screen.y holds, so the division below cannot be by zero.
    if (camera == nullptr || !camera->clearOfBanner || room >= screen.y || room <= 0.0f) {
        return Bounds::FromMinMax({0.0f, 0.0f}, screen);
    }
    // Whole pixels, so that the tiles keep meeting on pixel edges.
    const Vector2 size{std::round(screen.x * room / screen.y), std::round(room)};
    const Vector2 min{std::round((screen.x - size.x) * 0.5f), std::round(bannerTop_)};
    return Bounds::FromMinMax(min, min + size);
}

void Renderer::Draw(World& world) {
    list_.Clear();
    list_.scene = world.activeScene().handle;
    stats_ = {};
    const Camera* main = mainCamera();
    viewport_ = ViewportFor(main);
    list_.viewport = viewport_;
    if (const Camera* camera = main) {
        list_.hasCamera = true;
        list_.view = camera->viewBounds();
        list_.background = camera->backgroundColor;

        // Kept from frame to frame: sorting orders seldom change, so the list is usually in order already.
        if (resort_) {
            sorted_.clear();
            // Slots emptied since the last Compact are still null here.
            for (Drawable* d : drawables_) {
                if (d != nullptr) {
                    sorted_.push_back(d);
                }
            }
            resort_ = false;
        }
        // A sorting order can change without resort_ being set, so the order is tested on each
        // draw with a camera.
        if (!std::is_sorted(sorted_.begin(), sorted_.end(), InOrder)) {
            std::sort(sorted_.begin(), sorted_.end(), InOrder);
        }
        const bool boundsHold = boundsHold_ && checkedClock_ == world.transformClock();
        stats_.drawables = static_cast<int>(sorted_.size());
        for (const Drawable* d : sorted_) {
            if ((boundsHold ? d->checkedBounds_ : d->bounds()).Intersects(list_.view)) {
                d->AddDrawItems(list_, list_.view);
                ++stats_.drawn;
            }
        }
    }
    // The bounds serve one draw; a second without an AfterUpdate between asks each drawable again.
    boundsHold_ = false;
    // Overlays draw even when there is no camera.
    for (Overlay* overlay : overlays_) {
        overlay->DrawOverlay(list_);
    }
    stats_.worldItems = static_cast<int>(list_.world.size());
    stats_.screenItems = static_cast<int>(list_.screen.size());
}

// Must wait until the visibility loop is over, since erasing shifts the slots its index walks.
void Renderer::Compact() {
    if (dirty_) {
        std::erase(drawables_, nullptr);
        dirty_ = false;
    }
}

} // namespace engine
