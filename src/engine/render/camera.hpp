#pragma once
// An orthographic camera on a scene object: it looks at the object's position, shows `orthographicSize`
// world units above and below it and a 16:9 view across (the window is letterboxed to that shape), and
// clears the frame to its background colour. The main camera is the enabled camera tagged "MainCamera",
// else the first enabled one.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Camera : public BehaviourOf<Camera> {
public:
    static constexpr float kAspect = 16.0f / 9.0f;

    float orthographicSize = 5.0f; // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // While a banner strip is reserved (Renderer::SetBannerStrip), the view is drawn whole in the rest
    // of the screen, scaled down and letterboxed at the sides, and the canvases with it: the world it
    // sees stays the same, and nothing of it lies under the banner.
    bool clearOfBanner = false;

    // The view's width over its height.
    float aspect() const { return kAspect; }
    // The world rectangle the camera shows.
    Bounds viewBounds() const;

    static Camera* main(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
