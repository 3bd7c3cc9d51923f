/*
 * Looks up content files by relative path in an ordered list of folders and reads them whole. The
 * lookups share one process-wide list, which SetRoots replaces; until it is set, Find and FindText
 * find nothing. FindText turns a name into candidate paths for Find, and Find refuses a path that
 * climbs out before it touches the disk. The list has no lock, so set it before other threads look
 * files up.
 */
#include "engine/core/content.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::vector<std::filesystem::path>& RootList() {
    static std::vector<std::filesystem::path> roots;
    return roots;
}

// `path` made absolute, with "." and ".." resolved (links are not followed: the path as written counts).
std::filesystem::path Absolute(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

// Whether `path` is `folder` or below it.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path p = Absolute(path);
    std::filesystem::path f = Absolute(folder);
    // "/a/b/" ends in an empty part, which no path below it has.
    if (!f.empty() && f.filename().empty()) {
        f = f.parent_path();
    }
    // Compares whole path parts, not characters: for the folder /a/b, /a/b/c passes because the
    // folder's parts run out first, while /a/bc differs at the last part.
    const auto [in, at] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return in == f.end();
}

std::string Lowercase(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

void Content::SetRoots(std::vector<std::filesystem::path> roots) {
    RootList() = std::move(roots);
}
const std::vector<std::filesystem::path>& Content::Roots() {
    return RootList();
}

bool Content::StaysInside(std::string_view relativePath) {
    const std::filesystem::path path = std::filesystem::path(relativePath).lexically_normal();
    // Normalizing moves any climb left over to the front, so the first part alone decides:
    // "a/../../x" becomes "../x" and is refused.
    return !path.has_root_path() && (path.empty() || *path.begin() != "..");
}

bool Content::Holds(const std::filesystem::path& path) {
    const auto& roots = RootList();
    return roots.empty() ||
           std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return IsWithin(path, root); });
}

std::optional<std::filesystem::path> Content::Find(std::string_view relativePath) {
    if (!StaysInside(relativePath)) {
        return std::nullopt;
    }
    for (const auto& root : RootList()) {
        // StaysInside has ruled out rooted paths; given one, the / operator would drop the root
        // and yield that path itself.
        std::filesystem::path candidate = root / std::filesystem::path(relativePath);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Content::FindText(std::string_view name) {
    const std::string base(name);
    const std::string lower = Lowercase(name);
    // Each candidate is tried in every root before the next one, so Language.xml in the last root
    // wins over Language.txt in the first.
    for (const std::string& candidate :
         {base, base + ".xml", lower + ".xml", base + ".txt", lower + ".txt"}) {
        if (auto found = Find(candidate)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Content::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string; only a failed open gives nothing.
    text << in.rdbuf();
    return text.str();
}

} // namespace engine
