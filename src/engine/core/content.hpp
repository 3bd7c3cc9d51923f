#pragma once
// Shipped content: text resources by name and files by relative path, looked up in a list of content
// folders in order (the content folder first, then content made at build time beside the program).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Content {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();

    // The first existing file with this path below one of the roots.
    static std::optional<std::filesystem::path> Find(std::string_view relativePath);
    // A text resource by name: "Language" is found as Language.xml, language.xml, Language.txt, ...
    static std::optional<std::filesystem::path> FindText(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

} // namespace engine
