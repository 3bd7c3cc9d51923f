// Only a regular file of sane size is an input script: a device that reads without end, a folder, a pipe
// or a huge file is refused at once with one line naming it.

#include "engine/input/input_script.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(InputScriptLoadTest, ARegularFileIsReadAndParsed) {
    const fs::path file = test::ScratchDir() / "run.input";
    { std::ofstream(file) << "# a run\n1.50 press\n1.62 release\n"; }
    std::string error;
    const auto script = InputScript::Load(file.string(), error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_EQ(script->events[1].kind, InputEvent::Kind::Release);
}

TEST(InputScriptLoadTest, AnythingButARegularFileOfSaneSizeIsRefusedNamingIt) {
    const fs::path dir = test::ScratchDir();
    const fs::path pipe = dir / "pipe.input";
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A writer that ends at once, so that reading the pipe (which Load must not do) cannot block forever.
    std::thread writer([&] {
        if (const int fd = ::open(pipe.c_str(), O_WRONLY); fd >= 0) {
            ::close(fd);
        }
    });
    // One byte over the limit, all of it comment: only its size is wrong.
    const fs::path huge = dir / "huge.input";
    {
        std::ofstream out(huge, std::ios::binary);
        const std::string line(1023, '#');
        for (std::size_t i = 0; i < InputScript::kMaxBytes / 1024; ++i) {
            out << line << '\n';
        }
        out << '\n';
    }
    ASSERT_EQ(fs::file_size(huge), InputScript::kMaxBytes + 1);
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: the input script is not a regular file"},
        {dir.string(), dir.string() + ": the input script is not a regular file"},
        {pipe.string(), pipe.string() + ": the input script is not a regular file"},
        {huge.string(), huge.string() + ": the input script is larger than 4 MiB"},
        {(dir / "missing.input").string(),
         (dir / "missing.input").string() + ": the input script does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(InputScript::Load(c.path, error));
        EXPECT_EQ(error, c.error);
    }
    // Lets the writer go if Load left the pipe alone.
    if (const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK); fd >= 0) {
        ::close(fd);
    }
    writer.join();
    fs::remove(pipe);
    fs::remove(huge);
}

} // namespace
} // namespace engine
