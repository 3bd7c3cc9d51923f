// The analytics event log as start-up finds it: opening it mends a torn last line, reading it gives whole
// lines only, and an event flushed after that is read back as the last line.

#include "fuzz_target.hpp"

#include "engine/analytics/analytics.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::Folder() / "analytics.jsonl";
    std::filesystem::remove(fuzz::Folder() / "analytics.old.jsonl");
    fuzz::WriteFile(file, fuzz::Text(data, size));

    engine::Analytics analytics;
    fuzz::Require(analytics.Open(file));
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fuzz::Require(text.empty() || text.back() == '\n');
    const std::vector<std::string> before = engine::Analytics::ReadLog(file);
    fuzz::Require(std::none_of(before.begin(), before.end(), [](const std::string& line) {
        return line.empty() || line.find('\n') != std::string::npos;
    }));

    analytics.LogEvent("screen_view",
                       {{"scene", std::string(fuzz::Text(data, std::min<std::size_t>(size, 16)))}});
    fuzz::Require(analytics.Flush());
    const std::vector<std::string> after = engine::Analytics::ReadLog(file);
    fuzz::Require(after.size() == before.size() + 1 &&
                  after.back().rfind(R"({"event":"screen_view")", 0) == 0);
    return 0;
}
