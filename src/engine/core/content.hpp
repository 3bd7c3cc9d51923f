#pragma once
// Shipped content: text resources by name and files by relative path, looked up in a list of content
// folders in order (the content folder first, then content made at build time beside the program).
//
// Content files name other files (a level its tilesets, a tileset or a sprite sheet its picture); what
// they name is read only when it lies inside the content folders, so an edited or downloaded content
// folder cannot have the game open ../../../etc/passwd or /dev/zero. Inside is decided on the path as
// written, with "." and ".." resolved. A program that sets no content folders (a tool handed one file)
// confines nothing.

#include "engine/core/log.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Content {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots();

    // The first existing regular file with this path below one of the roots; never one that the path's
    // ".." lead out of its root.
    static std::optional<std::filesystem::path> Find(std::string_view relativePath);
    // Whether `relativePath` stays below the folder it is looked up in ("art/../ui.png" does,
    // "../x.png" and "/etc/passwd" do not).
    static bool StaysInside(std::string_view relativePath);
    // Whether `path` lies inside one of the content folders (always true when none is set).
    static bool Holds(const std::filesystem::path& path);
    // A text resource by name: "Language" is found as Language.xml, language.xml, Language.txt, ...
    static std::optional<std::filesystem::path> FindText(std::string_view name);
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
};

// Reads the content file `relative` and parses it with `parse(text, path, error)`, which returns an
// std::optional<T>. Null, after one error line naming the file and the problem, when the file is missing
// ("<what> <relative> not found in the content folders"), leads outside them, cannot be read, or does not
// parse.
template <class T, class Parse>
std::shared_ptr<const T> LoadContentFile(const std::string& relative, std::string_view what, Parse&& parse) {
    const auto path = Content::Find(relative);
    if (!path) {
        Log::Error(std::string(what) + " " + relative +
                   (Content::StaysInside(relative) ? " not found in the content folders"
                                                   : ": the path leads outside the content folders"));
        return nullptr;
    }
    const auto text = Content::ReadFile(*path);
    if (!text) {
        Log::Error(path->string() + ": cannot be read");
        return nullptr;
    }
    std::string error;
    std::optional<T> parsed = parse(*text, *path, error);
    if (!parsed) {
        Log::Error(error);
        return nullptr;
    }
    return std::make_shared<const T>(std::move(*parsed));
}

} // namespace engine
