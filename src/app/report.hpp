#pragma once
// The run report written by --report.

#include <filesystem>

namespace engine {
class World;
}

namespace app {

bool WriteReport(engine::World& world, const std::filesystem::path& file);

} // namespace app
