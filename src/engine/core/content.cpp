/*
 * Looks files up in one shared list of folders and reads them into strings. SetRoots fills that
 * list, and until then Find comes back empty. FindText turns a name into several file names and
 * asks Find for each; ReadFile then takes the path that was found.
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

std::optional<std::filesystem::path> Content::Find(std::string_view relativePath) {
    for (const auto& root : RootList()) {
        std::filesystem::path candidate = root / std::filesystem::path(relativePath);
        std::error_code ec;
        // With ec, a folder that cannot be examined counts as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Content::FindText(std::string_view name) {
    const std::string base(name);
    const std::string lower = Lowercase(name);
    // A name is tried in all the roots before the next name, so language.xml in the second root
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
    // An empty file gives an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

} // namespace engine
