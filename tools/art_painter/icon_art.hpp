#pragma once

#include <filesystem>
#include <vector>

// Paints the program's icon: the runner in mid-stride on ground that passes through the four seasons,
// on a rounded tile of sky, one PNG per size (seasons-run-<size>.png). Every size is painted from the same
// shapes, never scaled down from a bigger picture, so small icons stay sharp.
class IconArt {
public:
    // The sizes desktops look for, in pixels a side.
    static const std::vector<int>& sizes();
    void paint(const std::filesystem::path& outDir) const;

private:
    void paintIcon(int size, const std::filesystem::path& file) const;
};
