// Which paths lie inside the content folders, however the folders were given on the command line.

#include "engine/core/content.hpp"

#include <gtest/gtest.h>

#include "scratch.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets the content folders through Content::SetRoots, then asks Holds about path text and Find
// about real files. The roots are shared by the whole process, so both tests end by setting none,
// which leaves later tests unconfined.
TEST(ContentTest, APathIsInsideWhenItLiesBelowAFolderAsWrittenWithDotsResolved) {
    const fs::path here = fs::current_path();
    struct Case {
        fs::path root;
        fs::path path;
        bool inside;
    };
    const Case cases[] = {
        {"content", "content/levels/Level11.tmx", true},
        {"content/", "content/levels/../tilesets/spring.tsx", true},
        {"./content/", here / "content" / "art" / "ui.png", true},
        {here / "content", "content/./art/ui.png", true},
        {"content", "content/levels/../../content/art/ui.png", true},
        {"content", "content/../etc/passwd", false},
        {"content", "contents/art/ui.png", false},
        {"content", "/dev/zero", false},
        {"content/", "content/levels/../../../../etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.string() + " holds " + c.path.string());
        // No case lies under "elsewhere", so a match has to come from the second root.
        Content::SetRoots({"elsewhere", c.root});
        EXPECT_EQ(Content::Holds(c.path), c.inside);
    }
    Content::SetRoots({});
    EXPECT_TRUE(Content::Holds("/dev/zero")) << "without content folders nothing is confined";
}

TEST(ContentTest, FindNeverLeavesItsFolder) {
    const fs::path root = test::ScratchDir() / "content";
    fs::create_directories(root / "art");
    std::ofstream(test::ScratchDir() / "outside.txt") << "x";
    std::ofstream(root / "art" / "inside.txt") << "x";
    Content::SetRoots({root});
    EXPECT_TRUE(Content::Find("art/inside.txt"));
    EXPECT_TRUE(Content::Find("art/../art/inside.txt"));
    // outside.txt exists, so a false here comes from the confinement and not from a missing file.
    EXPECT_FALSE(Content::Find("../outside.txt"));
    EXPECT_FALSE(Content::Find("art/../../outside.txt"));
    EXPECT_FALSE(Content::Find((test::ScratchDir() / "outside.txt").string()));
    Content::SetRoots({});
}

} // namespace
} // namespace engine
