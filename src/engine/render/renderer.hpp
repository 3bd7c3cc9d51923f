#pragma once
// The render subsystem: knows the cameras and drawables, raises the visibility hooks and builds each
// frame's draw list.
//
// After-update phase (after the physics subsystem's trigger contacts: a higher Order()): each enabled
// drawable is visible when its bounds meet the view of any enabled camera; when that changes,
// OnBecameVisible or OnBecameInvisible is called on every behaviour of the drawable's object, in their
// order on the object. A drawable that is disabled forgets what it saw without a hook, so it starts
// unseen when enabled again. This runs headless as well.
//
// Draw phase: the main camera's view and background, then the drawables that meet the view in sorting
// order (ties: the order they were enabled), then the overlays (the user interface) in screen space. The
// list is only data; a painter draws it when there is a window or a screenshot. The viewport (where the
// view and the canvases go on the screen) is settled first, so that the whole frame agrees on it.

#include "engine/core/subsystem.hpp"
#include "engine/render/draw_list.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Drawable;

class Renderer : public Subsystem {
public:
    // Screen-space drawing after the world (the user interface).
    class Overlay {
    public:
        virtual ~Overlay() = default;
        virtual void DrawOverlay(DrawList& list) = 0;
    };

    Renderer();
    int Order() const override { return 100; }
    void AfterUpdate(World& world) override;
    void Draw(World& world) override;

    const DrawList& drawList() const { return list_; }
    Camera* mainCamera() const;

    // The letterboxed view in screen pixels: where touches land and the overlays draw.
    void SetScreenSize(Vector2 size);
    Vector2 screenSize() const { return list_.screenSize; }
    // The heights in screen pixels of the strips along the screen's top and bottom that a banner covers
    // (0: none); set before each draw phase.
    void SetBannerStrip(float top, float bottom);
    // Where the main camera's view and the canvases were drawn in the last draw phase, in screen pixels:
    // the whole screen, or the largest part of its shape between the banner strips, centred across, when
    // the main camera keeps clear of the banner.
    const Bounds& viewport() const { return viewport_; }

    void AddOverlay(Overlay* overlay);
    void RemoveOverlay(Overlay* overlay);

    // Counts of the last draw phase, for tests and benchmarks.
    struct Stats {
        int drawables = 0; // enabled drawables
        int drawn = 0;     // those that met the main camera's view
        int worldItems = 0;
        int screenItems = 0;
    };
    const Stats& stats() const { return stats_; }

    // A fresh seed for anything random that must repeat from run to run (particles).
    std::uint32_t NextSeed() { return seed_ = seed_ * 1664525u + 1013904223u; }

private:
    friend class Drawable;
    friend class Camera;
    void Add(Drawable& d);
    void Remove(Drawable& d);
    void Add(Camera& c);
    void Remove(Camera& c);
    static void Notify(Drawable& d, bool visible);
    Bounds ViewportFor(const Camera* camera) const;
    static bool InOrder(const Drawable* a, const Drawable* b);
    void Compact();

    std::vector<Drawable*> drawables_; // null where one was removed during a phase
    std::vector<Drawable*> sorted_;
    std::vector<Camera*> cameras_;
    std::vector<Bounds> cameraViews_; // each camera's view, found once a frame for the visibility check
    std::vector<Overlay*> overlays_;
    DrawList list_;
    Stats stats_;
    std::uint32_t nextSequence_ = 1;
    std::uint32_t seed_ = 12345u;
    Bounds viewport_{{640.0f, 360.0f}, {640.0f, 360.0f}};
    float bannerTop_ = 0.0f;
    float bannerBottom_ = 0.0f;
    bool dirty_ = false;
    bool resort_ = true; // drawables came or went since sorted_ was built
    // The bounds found by the visibility check still hold in the draw phase: no hook ran and nothing moved.
    bool boundsHold_ = false;
    std::uint64_t checkedClock_ = 0;
};

} // namespace engine
