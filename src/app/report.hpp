#pragma once
// The run report written by --report.

#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace app {

// The report of the run so far, as one line of JSON.
std::string ReportJson(engine::World& world);
// Writes it to `file`; false, with an error line, when it cannot be written.
bool WriteReport(engine::World& world, const std::filesystem::path& file);

} // namespace app
