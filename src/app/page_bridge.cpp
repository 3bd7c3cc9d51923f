/*
 * Does nothing on either call, so callers need no platform check.
 */
#include "app/page_bridge.hpp"

namespace app {

void PageBridge::Attach(engine::World&) {}

void PageBridge::RunEnded(engine::World&, int) {}

} // namespace app
