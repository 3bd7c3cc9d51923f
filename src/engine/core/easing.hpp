#pragma once
// Easing curves.

namespace engine::easing {

// Elastic ease-out from start to end: start at t = 0, end at t = 1, and for any other t an exponentially
// damped sine of period 0.3 that overshoots the end and settles on it (t slightly above 1 is allowed).
float ElasticOut(float start, float end, float t);

} // namespace engine::easing
