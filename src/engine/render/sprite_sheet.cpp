/*
 * Turns atlas files into named sprites, and single PNG files into whole-picture sprites, behind
 * one cache shared by the process. Sprite::Find goes through Load, which parses a sheet on the
 * first request and answers from the cache afterwards; Sprite::Picture keeps its own map and reads
 * just the header for the size. Failures are kept beside successes until ClearCache. One mutex
 * guards both maps, and Parse touches neither, so Load can call it with the mutex held.
 */
#include "engine/render/sprite_sheet.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/core/parse_number.hpp"
#include "engine/core/text_position.hpp"
#include "engine/render/png_header.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct SheetCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SpriteSheet>, std::less<>> sheets;
    std::map<std::string, Sprite, std::less<>> pictures;
};

SheetCache& Cache() {
    static SheetCache cache;
    return cache;
}

// An absent attribute leaves `out` as the caller set it, which is how defaults work: success when
// optional, failure when required. One that is present must parse even when optional, so a pivotX
// of "abc" fails instead of falling back to 0.5.
bool ReadNumber(const pugi::xml_node& node, const char* name, float& out, bool required) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return !required;
    }
    const std::optional<float> value = ParseNumber<float>(a.value());
    if (value) {
        out = *value;
    }
    return value.has_value();
}

} // namespace

bool ReadPngSize(const std::filesystem::path& path, int& width, int& height) {
    const std::optional<PngHeader> header = PngHeader::Read(path);
    if (header) {
        width = header->width;
        height = header->height;
    }
    return header.has_value();
}

std::optional<SpriteSheet> SpriteSheet::Parse(std::string_view text, const std::filesystem::path& folder,
                                              std::string_view source, std::string& error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    auto fail = [&](std::ptrdiff_t offset, const std::string& problem) {
        error = ErrorAt(source, text, offset, problem);
        return std::nullopt;
    };
    if (!parsed) {
        return fail(parsed.offset, std::string("malformed XML: ") + parsed.description());
    }
    const pugi::xml_node atlas = doc.child("atlas");
    if (!atlas) {
        return fail(0, "expected an <atlas> element");
    }
    const std::string image = atlas.attribute("image").value();
    if (image.empty()) {
        return fail(atlas.offset_debug(), "<atlas> needs an image attribute");
    }
    float pixelsPerUnit = 64.0f;
    // Left out, the scale stays 64; zero or less is refused because Sprite::size divides by it.
    if (!ReadNumber(atlas, "pixelsPerUnit", pixelsPerUnit, false) || pixelsPerUnit <= 0.0f) {
        return fail(atlas.offset_debug(), "pixelsPerUnit must be a positive number");
    }
    if (!Content::Holds(folder / image)) {
        return fail(atlas.offset_debug(), "the picture '" + image + "' lies outside the content folders");
    }
    // A picture over the size limit is refused here, where the sheet that names it is known; one that is
    // missing or unreadable is said when it is first drawn.
    if (const auto header = PngHeader::Read(folder / image); header && !header->FitsTheLimit()) {
        return fail(atlas.offset_debug(), "the picture " + image + " is " + header->SizeProblem());
    }
    SpriteSheet sheet;
    sheet.image_ = ImageStore::Intern(folder / image);
    for (const pugi::xml_node node : atlas.children("sprite")) {
        const std::string name = node.attribute("name").value();
        if (name.empty()) {
            return fail(node.offset_debug(), "<sprite> needs a name");
        }
        float x = 0, y = 0, w = 0, h = 0, px = 0.5f, py = 0.5f;
        // The rectangle lies within the largest picture there may be, so its numbers fit an int.
        constexpr float kMax = static_cast<float>(PngHeader::kMaxSide);
        // All four numbers are read before they are compared, and the far edges are tested too:
        // were the limit 100, x 90 with w 20 would be refused, as 110 lies past it.
        if (!ReadNumber(node, "x", x, true) || !ReadNumber(node, "y", y, true) ||
            !ReadNumber(node, "w", w, true) || !ReadNumber(node, "h", h, true) || w <= 0 || h <= 0 || x < 0 ||
            y < 0 || x + w > kMax || y + h > kMax) {
            return fail(node.offset_debug(), "sprite '" + name +
                                                 "' needs x, y, w and h in pixels (w, h above 0) within " +
                                                 std::to_string(PngHeader::kMaxSide) + " x " +
                                                 std::to_string(PngHeader::kMaxSide));
        }
        if (!ReadNumber(node, "pivotX", px, false) || !ReadNumber(node, "pivotY", py, false)) {
            return fail(node.offset_debug(), "sprite '" + name + "' has a pivot that is not a number");
        }
        Sprite s;
        s.image = sheet.image_;
        s.rect = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
        s.pivot = {px, py};
        s.pixelsPerUnit = pixelsPerUnit;
        // emplace leaves an existing entry alone and reports false, so a repeated name rejects the
        // whole sheet instead of one of the two sprites quietly winning.
        if (!sheet.sprites_.emplace(name, s).second) {
            return fail(node.offset_debug(), "sprite '" + name + "' appears twice");
        }
    }
    return sheet;
}

// The lock is held through reading and parsing, so threads asking for the same new sheet read it
// once. Nothing called from here may come back to Load, Picture or ClearCache: the mutex is not
// recursive. A returned sheet outlives ClearCache for as long as its holder keeps the pointer.
std::shared_ptr<const SpriteSheet> SpriteSheet::Load(std::string_view name) {
    SheetCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.sheets.find(name); it != cache.sheets.end()) {
        return it->second;
    }
    auto result = LoadContentFile<SpriteSheet>(
        "art/" + std::string(name) + ".atlas.xml", "Sprite sheet",
        [](const std::string& text, const std::filesystem::path& path, std::string& error) {
            return Parse(text, path.parent_path(), path.string(), error);
        });
    // A missing sheet is remembered too, so that it is reported once.
    cache.sheets.emplace(std::string(name), result);
    return result;
}

void SpriteSheet::ClearCache() {
    SheetCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    cache.sheets.clear();
    cache.pictures.clear();
}

const Sprite* SpriteSheet::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// Holding `s` keeps the sheet alive until the sprite is copied out. A missing sheet returns
// quietly, since Load has dealt with it, while a missing name is logged on each call.
Sprite Sprite::Find(std::string_view sheet, std::string_view name) {
    const auto s = SpriteSheet::Load(sheet);
    if (!s) {
        return {};
    }
    if (const Sprite* sprite = s->Find(name)) {
        ImageStore::MarkAskedFor(sprite->image);
        return *sprite;
    }
    Log::Error("Sprite '" + std::string(name) + "' is not in the sheet " + std::string(sheet));
    return {};
}

Sprite Sprite::Picture(std::string_view name, float pixelsPerUnit) {
    SheetCache& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.pictures.find(name); it != cache.pictures.end()) {
            // The entry serves every scale, so the caller's pixelsPerUnit goes onto a copy: a
            // picture 128 pixels wide is 2 units wide at 64 and 4 at 32.
            Sprite s = it->second;
            s.pixelsPerUnit = pixelsPerUnit;
            ImageStore::MarkAskedFor(s.image);
            return s;
        }
    }
    // The file is looked at with the lock released, so two threads may both get here for a new
    // name; the emplace below then keeps the first entry.
    Sprite s;
    const std::string relative = "art/" + std::string(name) + ".png";
    const auto path = Content::Find(relative);
    int w = 0, h = 0;
    if (!path) {
        Log::Error("Picture " + relative + " not found in the content folders");
    } else if (!ReadPngSize(*path, w, h)) {
        Log::Error(path->string() + ": not a PNG picture");
    } else if (!PngHeader{w, h}.FitsTheLimit()) {
        Log::Error(path->string() + ": " + PngHeader{w, h}.SizeProblem());
    } else {
        s.image = ImageStore::Intern(*path);
        s.rect = {0, 0, w, h};
    }
    std::lock_guard lock(cache.mutex);
    // An empty sprite is stored too, so later requests for a bad picture do not log again.
    cache.pictures.emplace(std::string(name), s);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

// Sizes are rounded to whole pixels at 64 to the unit: 1.5 x 0.25 units becomes 96 x 16. A side
// under 1/128 of a unit rounds to 0 and leaves an empty sprite, which draws nothing.
Sprite Sprite::Plain(Vector2 size, Vector2 pivot) {
    Sprite s;
    s.pixelsPerUnit = 64.0f;
    s.rect = {0, 0, static_cast<int>(std::lround(size.x * 64.0f)),
              static_cast<int>(std::lround(size.y * 64.0f))};
    s.pivot = pivot;
    return s;
}

} // namespace engine
