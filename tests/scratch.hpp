#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test {

// A folder of the running test's own under the build folder. CTest runs every test as a process of its
// own, side by side, so tests that write files never share a folder; the name says which test wrote what.
inline std::filesystem::path ScratchDir() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("outside-a-test");
    const std::filesystem::path dir = std::filesystem::path(SEASONS_BINARY_DIR) / "scratch" / name;
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace test
