/*
 * Enters a drawable in the world's Renderer while enabled; disabling copes with a world that has
 * none.
 */
#include "engine/render/drawable.hpp"

#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

void Drawable::OnEnable() {
    world().Get<Renderer>().Add(*this);
}

void Drawable::OnDisable() {
    if (Renderer* r = world().Find<Renderer>()) {
        r->Remove(*this);
    }
}

} // namespace engine
