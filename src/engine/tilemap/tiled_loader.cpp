/*
 * Turns the text of a Tiled level file into a TiledMap, and later that map into scene objects. A
 * Parser made for one parse walks the children of the map element in file order, collecting
 * tileset ranges and then using them to turn the file's tile numbers into local tile ids, so a
 * tileset must stand before the layers that use it. The first problem sets the parser's error line
 * and unwinds the whole parse through false returns, so a caller gets either a complete map or an
 * error. Parsing creates nothing in the world; Build does that from the finished map, and needs
 * the same kinds the map was parsed with. Positions are converted from pixels with y down to tile
 * units with y up while parsing, so Build can use them as they are.
 */
#include "engine/tilemap/tiled_loader.hpp"

#include "engine/core/content.hpp"
#include "engine/core/parse_number.hpp"
#include "engine/core/text_position.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/tile_map_collider.hpp"
#include "engine/render/png_header.hpp"
#include "engine/tilemap/tile_map.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Tiled keeps flips and rotations in the top bits of a tile number.
constexpr std::uint32_t kFlipBits = 0xF0000000u;
// Limits that keep a broken file from asking for absurd amounts of memory.
constexpr long long kMaxMapSide = 100000;
// Limits the area on its own, since two sides that each pass kMaxMapSide can still multiply to
// 10,000,000,000 cells. A 2000 x 2000 map is exactly at the limit and is accepted.
constexpr long long kMaxMapCells = 4000000;
constexpr long long kMaxTileCount = 65536;
// Applies to whatever Number reads, in the file's own units: pixels for positions, sizes and
// offsets, degrees for a rotation.
constexpr double kMaxCoordinate = 1e7;

// The words must match exactly, lower case included. An unknown word gives nullopt, which the
// caller can tell apart from "none", a valid shape of its own.
std::optional<TileShape> ParseShape(std::string_view text) {
    if (text == "full") {
        return TileShape::Full;
    }
    if (text == "slope_up") {
        return TileShape::SlopeUp;
    }
    if (text == "slope_down") {
        return TileShape::SlopeDown;
    }
    if (text == "oneway") {
        return TileShape::OneWay;
    }
    if (text == "none") {
        return TileShape::None;
    }
    return std::nullopt;
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// A source file: its name and text, for error lines.
class SourceFile {
public:
    SourceFile(std::string name, std::string_view text) : name_(std::move(name)), text_(text) {}
    const std::string& name() const { return name_; }
    // Line 0 for no offset (pugixml's offset of a missing node).
    int LineAt(std::ptrdiff_t offset) const { return offset < 0 ? 0 : LineOfOffset(text_, offset); }
    int LineOf(pugi::xml_node node) const { return LineAt(node.offset_debug()); }

private:
    std::string name_;
    std::string_view text_; // outlives the SourceFile: it is the caller's
};

// One tileset of the map: the gids from `firstGid` on are its tiles.
struct TilesetRange {
    // A tile's local id is its gid minus this: with firstGid 101, gid 105 is local tile 4.
    // MapTileset accepts no value below 1, which leaves gid 0 free to mean an empty cell.
    std::uint32_t firstGid = 1;
    // Shared with the layers and objects that use it, so it outlives the parser. Two ranges point
    // to the same tileset when the map names one external file twice.
    std::shared_ptr<Tileset> tileset;
};

// The type of each default must agree with the std::get in TileLayer and PhysicsLayer that reads
// the property, because std::get throws on a mismatch. A property added here is accepted in the
// file at once, but has no effect until TileLayer copies it into the layer.
const std::vector<PropertySpec>& TileLayerProperties() {
    static const std::vector<PropertySpec> specs = {
        {"layer", PropertyType::Int, 0},
        {"tag", PropertyType::String, std::string("Untagged")},
        {"collider", PropertyType::Bool, false},
        {"order", PropertyType::Int, 0},
    };
    return specs;
}

const std::vector<PropertySpec>& ObjectLayerProperties() {
    static const std::vector<PropertySpec> specs = {
        {"layer", PropertyType::Int, 0},
        {"tag", PropertyType::String, std::string("Untagged")},
    };
    return specs;
}

// Returns a reference into `values`, so the list must outlive the result. After a successful
// Properties call every declared name is in the list, and the static fallback serves only a name
// that the specs lack.
const PropertyValue& ValueOf(const std::vector<NamedValue>& values, std::string_view name) {
    static const PropertyValue none;
    const PropertyValue* v = FindValue(values, name);
    return v != nullptr ? *v : none;
}

// Reads one level file and its tilesets. Every step returns false after setting `error`.
class Parser {
public:
    explicit Parser(const ObjectKindRegistry& kinds) : kinds_(kinds) {}

    // Meaningful only after ParseMap has returned false; ParseText then moves it into the result.
    std::string error;

    // On failure `map` may be partly filled, so the caller must discard it. The map's own
    // attributes are read before its children because layers are checked against the map's size
    // and objects are converted with its tile size and height.
    bool ParseMap(std::string_view text, const fs::path& path, TiledMap& map) {
        const SourceFile file(path.string(), text);
        pugi::xml_document doc;
        if (!Load(file, text, doc)) {
            return false;
        }
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "map") {
            return Fail(file, root,
                        "the file is not a Tiled map (its root element is " + Quote(root.name()) + ")");
        }
        map.path = file.name();
        const std::string_view orientation = root.attribute("orientation").value();
        // A map without the attribute is taken as orthogonal.
        if (!orientation.empty() && orientation != "orthogonal") {
            return Fail(file, root, "the map must be orthogonal, not " + Quote(orientation));
        }
        if (root.attribute("infinite").as_int() != 0) {
            return Fail(file, root, "infinite maps are not supported: give the map a fixed size");
        }
        // No fallback is passed, so all four attributes are required. The lower bound of 1 on the
        // tile size matters later: Placement divides by it.
        if (!Integer(file, root, "width", map.width, 1, kMaxMapSide) ||
            !Integer(file, root, "height", map.height, 1, kMaxMapSide) ||
            !Integer(file, root, "tilewidth", map.tileWidth, 1, 4096) ||
            !Integer(file, root, "tileheight", map.tileHeight, 1, 4096)) {
            return false;
        }
        // Widened before multiplying, since 100000 x 100000 does not fit in an int and would
        // overflow before the comparison.
        if (static_cast<long long>(map.width) * map.height > kMaxMapCells) {
            return Fail(file, root,
                        "the map is too large (" + std::to_string(map.width) + " x " +
                            std::to_string(map.height) + " tiles)");
        }

        // Paths written in the map file are relative to the map's own folder, not to the working
        // directory.
        const fs::path folder = path.parent_path();
        // One pass in file order: layers keep their order in map.layers, and a layer can resolve
        // only the tiles of tilesets already passed. Elements with other names are skipped without
        // an error.
        for (pugi::xml_node node : root.children()) {
            const std::string_view name = node.name();
            bool ok = true;
            if (name == "tileset") {
                ok = MapTileset(file, node, folder);
            } else if (name == "layer") {
                ok = TileLayer(file, node, map);
            } else if (name == "objectgroup") {
                ok = ObjectLayer(file, node, map);
            } else if (name == "group" || name == "imagelayer") {
                // Named here so that they fail the load; left to the rule for other elements,
                // their contents would be missing from the level without a word.
                ok = Fail(file, node, Quote(name) + " layers are not supported: use tile and object layers");
            }
            if (!ok) {
                return false;
            }
        }
        return true;
    }

private:
    // ------------------------------------------------------------ files and errors

    bool Fail(const SourceFile& file, pugi::xml_node node, const std::string& problem) {
        // Finding the line reads the text up to the node, a cost that is paid only on the failing
        // path.
        return FailAt(file, file.LineOf(node), problem);
    }

    // Every error of the parser ends here, as for example "levels/a.tmx:12: problem". It returns
    // false so that a check can report and leave in one statement; functions that return a pointer
    // call it and then return nullptr.
    bool FailAt(const SourceFile& file, int line, const std::string& problem) {
        error = OneLine(file.name() + ":" + std::to_string(line) + ": " + problem);
        return false;
    }

    // The encoding is fixed rather than detected so that pugixml's offsets count bytes of the same
    // text that LineAt counts lines in. The document keeps its own copy of the text, but `file`
    // still views the caller's, which must stay alive while errors can be reported. parse_default
    // also drops text made only of white space, which CsvCells then sees as no text at all.
    bool Load(const SourceFile& file, std::string_view text, pugi::xml_document& doc) {
        const pugi::xml_parse_result result =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            return FailAt(file, file.LineAt(result.offset),
                          std::string("malformed XML: ") + result.description());
        }
        if (!doc.document_element()) {
            return FailAt(file, 1, "malformed XML: no root element");
        }
        return true;
    }

    // ------------------------------------------------------------ attributes

    bool Integer(const SourceFile& file, pugi::xml_node node, const char* attribute, int& out, long long lo,
                 long long hi, std::optional<int> fallback = std::nullopt) {
        // The fallback stands in for a missing attribute only. One that is present but not a whole
        // number, or outside lo to hi (both included), is an error even when a fallback was given.
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a) {
            if (fallback) {
                out = *fallback;
                return true;
            }
            return Fail(file, node, Quote(node.name()) + " has no " + Quote(attribute));
        }
        const std::optional<long long> v = ParseNumber<long long>(a.value());
        if (!v || *v < lo || *v > hi) {
            return Fail(file, node,
                        Quote(attribute) + " must be a whole number from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", not " + Quote(a.value()));
        }
        // Loses nothing as long as callers keep lo and hi within the range of int; the largest
        // bound passed is INT32_MAX. Reading as long long first means 3000000000 is refused by the
        // range check instead of wrapping.
        out = static_cast<int>(*v);
        return true;
    }

    // A missing attribute reads as 0, the default that the Tiled format gives to coordinates,
    // sizes, offsets and rotations. A value beyond kMaxCoordinate in either direction is refused
    // with the same message as text that is no number.
    bool Number(const SourceFile& file, pugi::xml_node node, const char* attribute, double& out) {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a) {
            out = 0;
            return true;
        }
        const std::optional<double> v = ParseNumber<double>(a.value());
        if (!v || std::abs(*v) > kMaxCoordinate) {
            return Fail(file, node, Quote(attribute) + " must be a number, not " + Quote(a.value()));
        }
        out = *v;
        return true;
    }

    // Offsets are refused rather than stored: Build puts the tile grid at cell (0, 0) and objects
    // at their own rectangles, so a layer moved in the editor would otherwise appear unmoved in
    // the game.
    bool NoOffset(const SourceFile& file, pugi::xml_node layer) {
        double x = 0;
        double y = 0;
        if (!Number(file, layer, "offsetx", x) || !Number(file, layer, "offsety", y)) {
            return false;
        }
        if (x != 0 || y != 0) {
            return Fail(file, layer,
                        "layer " + Quote(layer.attribute("name").value()) +
                            " is offset: layers must sit at the map's origin");
        }
        return true;
    }

    // ------------------------------------------------------------ custom properties

    // Reads the <properties> of `owner` against `specs`: `values` gets every declared property, from the file
    // or its default, in the specs' order.
    bool Properties(const SourceFile& file, pugi::xml_node owner, const std::vector<PropertySpec>& specs,
                    const std::string& what, std::vector<NamedValue>& values) {
        // Filled with the defaults first, so that values[i] belongs to specs[i] whatever the file
        // gives. For the specs layer and tag, a file that sets only tag still yields two entries,
        // with layer at 0.
        values.clear();
        for (const PropertySpec& declared : specs) {
            values.push_back({declared.name, declared.defaultValue});
        }
        // One flag per spec, by the same index. Without it a repeated property would silently
        // replace the first value.
        std::vector<bool> given(specs.size(), false);
        for (pugi::xml_node list : owner.children("properties")) {
            for (pugi::xml_node p : list.children("property")) {
                const std::string_view name = p.attribute("name").value();
                const auto declared = std::find_if(specs.begin(), specs.end(),
                                                   [&](const PropertySpec& s) { return s.name == name; });
                // An undeclared name is an error, so a misspelt property cannot quietly leave its
                // default in force.
                if (declared == specs.end()) {
                    return Fail(file, p, what + ": unknown property " + Quote(name) + Accepted(specs));
                }
                const auto index = static_cast<std::size_t>(declared - specs.begin());
                if (given[index]) {
                    return Fail(file, p, what + ": property " + Quote(name) + " is given twice");
                }
                given[index] = true;
                // Overwrites the default in place; a failure leaves it as it was, but then the
                // whole parse ends anyway.
                if (!PropertyOf(file, p, *declared, what, values[index].value)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Ends the unknown-property message, giving for example " (it takes layer, tag)".
    static std::string Accepted(const std::vector<PropertySpec>& specs) {
        if (specs.empty()) {
            return " (it takes none)";
        }
        std::string list = " (it takes ";
        for (std::size_t i = 0; i < specs.size(); ++i) {
            list += (i > 0 ? ", " : "") + specs[i].name;
        }
        return list + ")";
    }

    bool PropertyOf(const SourceFile& file, pugi::xml_node p, const PropertySpec& declared,
                    const std::string& what, PropertyValue& out) {
        std::string_view type = p.attribute("type").value();
        // Tiled leaves the type attribute out for a string property, so an absent type means
        // string.
        if (type.empty()) {
            type = "string";
        }
        // A long text is written as the element's content instead of a value attribute.
        const pugi::xml_attribute valueAttribute = p.attribute("value");
        const std::string_view text = valueAttribute ? valueAttribute.value() : p.text().get();
        const std::string prefix = what + ": property " + Quote(declared.name);
        // The type written in the file must suit the declared one. A whole number is accepted
        // where a Float is declared, but a float is refused for an Int even if its value is whole.
        // A file property counts as a String, and its path is kept as written.
        const bool fits = (declared.type == PropertyType::Int && type == "int") ||
                          (declared.type == PropertyType::Float && (type == "float" || type == "int")) ||
                          (declared.type == PropertyType::Bool && type == "bool") ||
                          (declared.type == PropertyType::String && (type == "string" || type == "file"));
        if (!fits) {
            return Fail(file, p,
                        prefix + " must be " + std::string(PropertyTypeName(declared.type)) + ", not " +
                            std::string(type));
        }
        const std::string bad = prefix + ": " + Quote(text) + " is not " +
                                (declared.type == PropertyType::Int ? "an " : "a ") +
                                std::string(PropertyTypeName(declared.type));
        switch (declared.type) {
        case PropertyType::Int: {
            const std::optional<long long> v = ParseNumber<long long>(text);
            // Compared while still a long long: 2147483648 is refused here, whereas the cast below
            // would turn it into some other number.
            if (!v || *v < INT32_MIN || *v > INT32_MAX) {
                return Fail(file, p, bad);
            }
            out = static_cast<int>(*v);
            return true;
        }
        case PropertyType::Float: {
            const std::optional<double> v = ParseNumber<double>(text);
            // Just under the largest float, about 3.4e38. Converting a double outside float's
            // range is undefined, so the check must come before the cast.
            if (!v || std::abs(*v) > 3e38) {
                return Fail(file, p, bad);
            }
            out = static_cast<float>(*v);
            return true;
        }
        case PropertyType::Bool:
            // Only these two words count; "True" and "1" are errors.
            if (text != "true" && text != "false") {
                return Fail(file, p, bad);
            }
            out = text == "true";
            return true;
        case PropertyType::String:
            out = std::string(text);
            return true;
        }
        // Each case above returns and `fits` has refused any other type, so this line only gives
        // the function a result on every path.
        return Fail(file, p, bad);
    }

    // ------------------------------------------------------------ tilesets

    bool MapTileset(const SourceFile& file, pugi::xml_node node, const fs::path& folder) {
        // The upper bound keeps first gids clear of the flip bits that Resolve tests, and within
        // the range of int.
        int firstGid = 0;
        if (!Integer(file, node, "firstgid", firstGid, 1, 0x0FFFFFFF)) {
            return false;
        }
        TilesetRange range;
        range.firstGid = static_cast<std::uint32_t>(firstGid);
        const pugi::xml_attribute source = node.attribute("source");
        if (!source) {
            // Kept inside the map.
            range.tileset = std::make_shared<Tileset>();
            // The element sits in the map file, so its picture path is resolved against the map's
            // folder.
            if (!TilesetElement(file, node, folder, *range.tileset)) {
                return false;
            }
        } else {
            // Normalising folds ".." steps, so "levels/../tiles/a.tsx" becomes "tiles/a.tsx".
            // Content::Holds then judges the folded path, and the cache in ExternalTileset gets
            // one key for different spellings of it.
            const fs::path tsx = (folder / source.value()).lexically_normal();
            if (!Content::Holds(tsx)) {
                return Fail(file, node,
                            "tileset file " + Quote(source.value()) + " lies outside the content folders");
            }
            range.tileset = ExternalTileset(file, node, tsx, source.value());
            // The error is already set, and it may name the tileset file instead of the map.
            if (!range.tileset) {
                return false;
            }
        }
        // Added only once it has been read completely, so Resolve does not meet a half-filled
        // tileset.
        tilesets_.push_back(std::move(range));
        return true;
    }

    std::shared_ptr<Tileset> ExternalTileset(const SourceFile& file, pugi::xml_node node, const fs::path& tsx,
                                             std::string_view named) {
        // A file named by several tileset elements is read once. The cache lives as long as the
        // parser, so each parse of a level reads its tilesets afresh.
        const auto cached = loaded_.find(tsx.string());
        if (cached != loaded_.end()) {
            return cached->second;
        }
        std::error_code ec;
        // The error_code overload reports a failure as false instead of throwing. A folder or a
        // missing file gives no text, and the error then points at the element in `file` that
        // names the tileset.
        const std::optional<std::string> text =
            fs::is_regular_file(tsx, ec) ? Content::ReadFile(tsx) : std::optional<std::string>();
        if (!text) {
            Fail(file, node,
                 "tileset file " + Quote(named) + " is missing (looked for " + tsx.string() + ")");
            return nullptr;
        }
        // From here on errors carry the tileset file's name and line numbers. This object only
        // views `text`, which therefore has to stay in scope until the end of the function.
        const SourceFile tsxFile(tsx.string(), *text);
        pugi::xml_document doc;
        if (!Load(tsxFile, *text, doc)) {
            return nullptr;
        }
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "tileset") {
            Fail(tsxFile, root,
                 "the file is not a Tiled tileset (its root element is " + Quote(root.name()) + ")");
            return nullptr;
        }
        auto tileset = std::make_shared<Tileset>();
        // Picture paths in an external tileset are relative to the tileset file, which may lie in
        // another folder than the map.
        if (!TilesetElement(tsxFile, root, tsx.parent_path(), *tileset)) {
            return nullptr;
        }
        loaded_[tsx.string()] = tileset;
        return tileset;
    }

    // Serves embedded and external tilesets alike; `file` and `folder` must both belong to the
    // file that holds the element, or errors and picture paths would refer to the wrong place.
    bool TilesetElement(const SourceFile& file, pugi::xml_node node, const fs::path& folder,
                        Tileset& tileset) {
        tileset.name = node.attribute("name").value();
        int spacing = 0;
        int margin = 0;
        // Spacing and margin may be missing and then read as 0; the other four are required. The
        // cap on tilecount also bounds the tile list allocated further down.
        if (!Integer(file, node, "tilewidth", tileset.tileWidth, 1, 4096) ||
            !Integer(file, node, "tileheight", tileset.tileHeight, 1, 4096) ||
            !Integer(file, node, "tilecount", tileset.tileCount, 1, kMaxTileCount) ||
            !Integer(file, node, "columns", tileset.columns, 1, kMaxTileCount) ||
            !Integer(file, node, "spacing", spacing, 0, 4096, 0) ||
            !Integer(file, node, "margin", margin, 0, 4096, 0)) {
            return false;
        }
        // Neither value is kept in the Tileset, so whatever cuts the picture into tiles could not
        // allow for them.
        if (spacing != 0 || margin != 0) {
            return Fail(file, node, "tileset " + Quote(tileset.name) + ": spacing and margin must be 0");
        }
        const pugi::xml_node image = node.child("image");
        // pugixml gives an empty string, not null, for a missing attribute, so reading the first
        // character also covers an image without a source.
        if (!image || image.attribute("source").value()[0] == '\0') {
            return Fail(file, node, "tileset " + Quote(tileset.name) + " has no image");
        }
        tileset.imagePath = (folder / image.attribute("source").value()).lexically_normal().string();
        if (!Content::Holds(tileset.imagePath)) {
            return Fail(file, image,
                        "tileset " + Quote(tileset.name) + ": the picture " +
                            Quote(image.attribute("source").value()) + " lies outside the content folders");
        }
        // Only a picture whose header was read and breaks the limit fails here. A header that
        // gives no result passes, so this check does not prove that the picture exists or can be
        // decoded.
        if (const auto header = PngHeader::Read(tileset.imagePath); header && !header->FitsTheLimit()) {
            return Fail(file, image,
                        "tileset " + Quote(tileset.name) + ": the picture " +
                            image.attribute("source").value() + " is " + header->SizeProblem());
        }

        // The file lists a tile only when there is something to say about it, so each starts as
        // Full without properties. The list must have its final size before the loop, which writes
        // by id: with 64 tiles, ids 0 to 63 are accepted.
        tileset.tiles.assign(static_cast<std::size_t>(tileset.tileCount), TileInfo{TileShape::Full, {}});
        for (pugi::xml_node tile : node.children("tile")) {
            int id = 0;
            if (!Integer(file, tile, "id", id, 0, tileset.tileCount - 1)) {
                return false;
            }
            if (!TileProperties(file, tile, tileset.tiles[static_cast<std::size_t>(id)])) {
                return false;
            }
        }
        return true;
    }

    // Unlike the properties of layers and objects, these are not checked against declared specs: a
    // name other than shape is kept as text for later use. When a name is repeated, the last value
    // stays.
    bool TileProperties(const SourceFile& file, pugi::xml_node tile, TileInfo& info) {
        for (pugi::xml_node list : tile.children("properties")) {
            for (pugi::xml_node p : list.children("property")) {
                const std::string name = p.attribute("name").value();
                const pugi::xml_attribute v = p.attribute("value");
                const std::string value = v ? v.value() : p.text().get();
                if (name != "shape") {
                    info.properties[name] = value;
                    continue;
                }
                const std::optional<TileShape> shape = ParseShape(value);
                if (!shape) {
                    return Fail(file, p,
                                "tile " + std::string(tile.attribute("id").value()) + ": shape " +
                                    Quote(value) + " is not full, slope_up, slope_down, oneway or none");
                }
                info.shape = *shape;
            }
        }
        return true;
    }

    // The tileset and local id of a tile number, or false (with the error) for an unknown one. `lineOf`
    // gives the error's line; it is only asked on an error, since finding a line reads the text up to it.
    template <typename LineOf>
    bool Resolve(const SourceFile& file, const LineOf& lineOf, std::uint32_t gid, const std::string& what,
                 const TilesetRange*& range, int& localId) {
        // Tested before the lookup so that the message names the cause: tile 5 with the top bit
        // set is 0x80000005, which would otherwise be reported as unknown tile 2147483653.
        if ((gid & kFlipBits) != 0) {
            return FailAt(file, lineOf(), what + ": flipped or rotated tiles are not supported");
        }
        range = nullptr;
        // Picks the range with the highest firstGid not above the gid, so the order of the
        // tilesets in the file does not matter. With ranges from 1 and from 101, gid 105 belongs
        // to the second and becomes local id 4.
        for (const TilesetRange& r : tilesets_) {
            if (r.firstGid <= gid && (range == nullptr || r.firstGid > range->firstGid)) {
                range = &r;
            }
        }
        // A gid can fall in a gap after the last tile of its range: with 64 tiles from gid 1, gid
        // 80 is 79 past the start and so unknown. The subtraction cannot wrap, because the chosen
        // range starts at or below the gid.
        if (range == nullptr ||
            gid - range->firstGid >= static_cast<std::uint32_t>(range->tileset->tileCount)) {
            range = nullptr;
            return FailAt(file, lineOf(), what + ": unknown tile " + std::to_string(gid));
        }
        localId = static_cast<int>(gid - range->firstGid);
        return true;
    }

    // ------------------------------------------------------------ tile layers

    bool TileLayer(const SourceFile& file, pugi::xml_node node, TiledMap& map) {
        // Filled locally and moved into the map as the last step, so map.layers holds only
        // complete layers.
        TiledLayer entry;
        entry.isTiles = true;
        TiledTileLayer& layer = entry.tiles;
        layer.name = node.attribute("name").value();
        const std::string what = "layer " + Quote(layer.name);

        std::vector<NamedValue> values;
        // The order matters: PhysicsLayer reads from the values that Properties has just filled,
        // and runs only if that succeeded.
        if (!Properties(file, node, TileLayerProperties(), what, values) ||
            !PhysicsLayer(file, node, what, values, layer.physicsLayer)) {
            return false;
        }
        layer.tag = std::get<std::string>(ValueOf(values, "tag"));
        layer.collider = std::get<bool>(ValueOf(values, "collider"));
        layer.order = std::get<int>(ValueOf(values, "order"));

        if (!Integer(file, node, "width", layer.width, 1, kMaxMapSide) ||
            !Integer(file, node, "height", layer.height, 1, kMaxMapSide) || !NoOffset(file, node)) {
            return false;
        }
        // Besides catching a damaged file, this brings the layer under kMaxMapCells, which was
        // checked for the map alone, before CsvCells reserves memory for the cells.
        if (layer.width != map.width || layer.height != map.height) {
            return Fail(file, node,
                        what + " is " + std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                            ", the map " + std::to_string(map.width) + " x " + std::to_string(map.height));
        }
        const pugi::xml_node data = node.child("data");
        if (!data) {
            return Fail(file, node, what + " has no tile data");
        }
        // Other encodings, and data without an encoding attribute, are refused, since CsvCells
        // reads plain numbers only.
        if (std::string_view(data.attribute("encoding").value()) != "csv" || data.attribute("compression")) {
            return Fail(file, data, what + ": tile data must be CSV (set the map's layer format to CSV)");
        }
        if (data.child("chunk")) {
            return Fail(file, data, what + ": infinite maps are not supported");
        }
        std::vector<int> fileOrder;
        if (!CsvCells(file, data, what, layer, fileOrder)) {
            return false;
        }
        // Tiled's first row is the top one; ours is the bottom one.
        layer.ids.resize(fileOrder.size());
        // In a 4 x 3 layer the file's row 0 goes to y = 2, which starts at index 8, and its row 2
        // goes to y = 0 at index 0. This is the bottom-up order that TileMap::SetTiles expects.
        for (int r = 0; r < layer.height; ++r) {
            const int y = layer.height - 1 - r;
            std::copy_n(fileOrder.begin() + static_cast<std::ptrdiff_t>(r) * layer.width, layer.width,
                        layer.ids.begin() + static_cast<std::ptrdiff_t>(y) * layer.width);
        }
        map.layers.push_back(std::move(entry));
        return true;
    }

    bool CsvCells(const SourceFile& file, pugi::xml_node data, const std::string& what, TiledTileLayer& layer,
                  std::vector<int>& cells) {
        // The cell count must match exactly. Commas and white space are all just separators, so
        // "1,,2" holds two cells, not three; an omitted number shows up as a count that is too
        // low.
        const std::size_t expected =
            static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        // If the first child is not plain text, the text is empty and the count check at the end
        // reports 0 tiles.
        const pugi::xml_node textNode = data.first_child();
        const std::string_view text =
            textNode.type() == pugi::node_pcdata ? textNode.value() : std::string_view();
        // A cell's line is the text's first line plus the newlines before it; without the text's offset,
        // every cell is on the data element's line. The first line is found once, not per cell.
        const std::ptrdiff_t base = textNode.offset_debug();
        const int firstLine = base >= 0 ? file.LineAt(base) : file.LineOf(data);
        int lineOffset = 0; // newlines seen so far in the text
        const auto lineHere = [&] { return base >= 0 ? firstLine + lineOffset : firstLine; };

        cells.reserve(expected);
        const TilesetRange* layerRange = nullptr;
        std::size_t i = 0;
        while (i < text.size()) {
            // Skip the separator and white space before a cell.
            const char c = text[i];
            if (c == '\n') {
                ++lineOffset;
            }
            if (c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && text[end] != ',' && text[end] != '\n' && text[end] != '\r' &&
                   text[end] != ' ' && text[end] != '\t') {
                ++end;
            }
            const std::string_view token = text.substr(i, end - i);
            const std::optional<long long> gid = ParseNumber<long long>(token);
            // The full 32-bit range is let through, so that a number with flip bits reaches
            // Resolve and gets its more precise message. The quoted token is cut to 20 characters
            // to keep the error line short.
            if (!gid || *gid < 0 || *gid > 0xFFFFFFFFll) {
                return FailAt(file, lineHere(),
                              what + ": " + Quote(token.substr(0, 20)) + " is not a tile number");
            }
            // Tested before the cell is added, so an overlong text cannot grow the list beyond the
            // size reserved for it.
            if (cells.size() == expected) {
                return FailAt(file, lineHere(),
                              what + ": more than " + std::to_string(expected) + " tiles for a " +
                                  std::to_string(layer.width) + " x " + std::to_string(layer.height) +
                                  " layer");
            }
            if (!CsvCell(file, lineHere(), static_cast<std::uint32_t>(*gid), what, layerRange, cells)) {
                return false;
            }
            i = end;
        }
        if (cells.size() != expected) {
            return Fail(file, data,
                        what + ": " + std::to_string(cells.size()) + " tiles for a " +
                            std::to_string(layer.width) + " x " + std::to_string(layer.height) + " layer (" +
                            std::to_string(expected) + ")");
        }
        // A layer with only empty cells has no range, and its tileset stays unset; users of the
        // layer must allow for that.
        if (layerRange != nullptr) {
            layer.tileset = layerRange->tileset;
        }
        return true;
    }

    bool CsvCell(const SourceFile& file, int line, std::uint32_t gid, const std::string& what,
                 const TilesetRange*& layerRange, std::vector<int>& cells) {
        // Gid 0 is Tiled's empty cell and becomes -1, the id that TileMap reads as no tile. It
        // must be caught before Resolve, which would report it as unknown because no range starts
        // below 1.
        if (gid == 0) {
            cells.push_back(-1);
            return true;
        }
        const TilesetRange* range = nullptr;
        int localId = 0;
        if (!Resolve(
                file, [line] { return line; }, gid, what, range, localId)) {
            return false;
        }
        // The first cell that holds a tile decides the layer's tileset. Cells keep only local ids,
        // so an id 4 from another tileset could not be told apart later. Ranges are compared by
        // address, so one tileset file listed twice counts as two.
        if (layerRange == nullptr) {
            layerRange = range;
        } else if (layerRange != range) {
            return FailAt(file, line,
                          what + " uses tiles of two tilesets (" + Quote(layerRange->tileset->name) +
                              " and " + Quote(range->tileset->name) + "): one tileset per layer");
        }
        cells.push_back(localId);
        return true;
    }

    // Expects `values` to come from specs that declare an Int "layer", as both layer kinds do.
    // `out` is written before the check, so it holds the refused number on failure.
    bool PhysicsLayer(const SourceFile& file, pugi::xml_node node, const std::string& what,
                      const std::vector<NamedValue>& values, int& out) {
        out = std::get<int>(ValueOf(values, "layer"));
        if (out < 0 || out > 31) {
            return Fail(file, node, what + ": property 'layer' must be 0 to 31, not " + std::to_string(out));
        }
        return true;
    }

    // ------------------------------------------------------------ object layers

    bool ObjectLayer(const SourceFile& file, pugi::xml_node node, TiledMap& map) {
        TiledLayer entry;
        entry.isTiles = false;
        TiledObjectLayer& layer = entry.objects;
        layer.name = node.attribute("name").value();
        const std::string what = "object layer " + Quote(layer.name);
        std::vector<NamedValue> values;
        if (!Properties(file, node, ObjectLayerProperties(), what, values) ||
            !PhysicsLayer(file, node, what, values, layer.physicsLayer) || !NoOffset(file, node)) {
            return false;
        }
        layer.tag = std::get<std::string>(ValueOf(values, "tag"));
        for (pugi::xml_node object : node.children("object")) {
            // The object is filled in place at the end of the list, and the reference is used only
            // during this call, before the list grows again. Objects keep their file order, and
            // Build creates them in that order.
            if (!Object(file, object, map, layer.objects.emplace_back())) {
                return false;
            }
        }
        map.layers.push_back(std::move(entry));
        return true;
    }

    bool Object(const SourceFile& file, pugi::xml_node node, const TiledMap& map, TiledObject& object) {
        if (!Integer(file, node, "id", object.id, 0, INT32_MAX, 0)) {
            return false;
        }
        object.kind = node.attribute("type").value();
        // Some Tiled versions write an object's type as class, so either attribute names the kind.
        if (object.kind.empty()) {
            object.kind = node.attribute("class").value();
        }
        const std::string name = node.attribute("name").value();
        // The scene object is created under this name: the given one, else the kind, else
        // "Object".
        object.name = !name.empty() ? name : (!object.kind.empty() ? object.kind : "Object");
        const std::string what = "object " + std::to_string(object.id) +
                                 (object.kind.empty() ? std::string() : " (" + object.kind + ")");

        if (node.attribute("template")) {
            return Fail(file, node, what + ": object templates are not supported");
        }
        // Tiled marks these shapes with a child element. Unchecked, an ellipse or a polygon would
        // pass as the plain rectangle given by its attributes. A point also has a child element,
        // but is supported and handled in Placement.
        for (const char* unsupported : {"ellipse", "polygon", "polyline", "text"}) {
            if (node.child(unsupported)) {
                return Fail(file, node, what + ": " + unsupported + " objects are not supported");
            }
        }
        double rotation = 0;
        if (!Number(file, node, "rotation", rotation)) {
            return false;
        }
        if (rotation != 0) {
            return Fail(file, node, what + ": rotated objects are not supported");
        }
        // The kind is looked up and its properties are read only after the placement has
        // succeeded, so a misplaced object reports that error first.
        return Placement(file, node, map, what, object) && ObjectProperties(file, node, what, object);
    }

    bool Placement(const SourceFile& file, pugi::xml_node node, const TiledMap& map, const std::string& what,
                   TiledObject& object) {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        if (!Number(file, node, "x", x) || !Number(file, node, "y", y) ||
            !Number(file, node, "width", width) || !Number(file, node, "height", height)) {
            return false;
        }
        if (width < 0 || height < 0) {
            return Fail(file, node, what + ": width and height must not be negative");
        }
        // Pixels (y down from the map's top) to world units (y up from its bottom).
        const double tw = map.tileWidth;
        const double th = map.tileHeight;
        const double left = x / tw;
        const double w = width / tw;
        const double h = height / th;
        double bottom = 0;
        if (node.attribute("gid")) {
            const std::optional<long long> gid = ParseNumber<long long>(node.attribute("gid").value());
            // Zero is refused too: it stands for an empty cell in a layer, but an object that
            // names a tile must have one.
            if (!gid || *gid <= 0 || *gid > 0xFFFFFFFFll) {
                return Fail(file, node, what + ": 'gid' must be a tile number");
            }
            const TilesetRange* range = nullptr;
            if (!Resolve(
                    file, [&] { return file.LineOf(node); }, static_cast<std::uint32_t>(*gid), what, range,
                    object.tileId)) {
                return false;
            }
            // The presence of a gid is tested first, so a tile object without a size is still a
            // Tile and not a Point.
            object.shape = TiledObjectShape::Tile;
            object.tileset = range->tileset;
            // A tile object hangs from its lower-left corner.
            bottom = map.height - y / th;
        } else if (node.child("point") || (width == 0 && height == 0)) {
            // A rectangle without width and height counts as a point as well. With both at 0, the
            // centre worked out below is the point itself.
            object.shape = TiledObjectShape::Point;
            bottom = map.height - y / th;
        } else {
            object.shape = TiledObjectShape::Rectangle;
            // The file's y is the rectangle's top edge, so its height is added before flipping to
            // reach the lower edge.
            bottom = map.height - (y + height) / th;
        }
        // The rectangle is kept as centre and half size. With 16-pixel tiles and a map 10 tiles
        // high, a rectangle at x 32, y 48 of 16 x 32 pixels has left 2, width 1, height 2 and
        // bottom 10 - 80 / 16 = 5, giving centre (2.5, 6) and half size (0.5, 1). A tile object
        // with the same numbers has bottom 7 and centre (2.5, 8).
        object.rect = {{static_cast<float>(left + w / 2), static_cast<float>(bottom + h / 2)},
                       {static_cast<float>(w / 2), static_cast<float>(h / 2)}};
        return true;
    }

    bool ObjectProperties(const SourceFile& file, pugi::xml_node node, const std::string& what,
                          TiledObject& object) {
        // Without a kind there are no specs to check against, so a property is refused with advice
        // instead of the general unknown-property message. The Properties call below then just
        // leaves the list empty.
        if (object.kind.empty()) {
            static const std::vector<PropertySpec> none;
            if (node.child("properties").child("property")) {
                return Fail(file, node.child("properties").child("property"),
                            what + ": a plain object has no properties; give it a type");
            }
            return Properties(file, node, none, what, object.properties);
        }
        // An unknown kind fails the load here, while there is still a file line to report; Build
        // would simply create the object without its behaviour.
        const ObjectKind* kind = kinds_.Find(object.kind);
        if (kind == nullptr) {
            return Fail(file, node, what + ": unknown object kind " + Quote(object.kind));
        }
        // Fills in the defaults too, so the kind's build function finds every property it
        // declared, with the declared type.
        return Properties(file, node, kind->properties(), what, object.properties);
    }

    // Held by reference: the registry must outlive the parser and must not change during a parse.
    const ObjectKindRegistry& kinds_;
    // Resolve hands out pointers into this list, and adding a tileset may move its elements. They
    // are therefore used only within the parsing of one layer or object, during which nothing is
    // added.
    std::vector<TilesetRange> tilesets_;
    std::map<std::string, std::shared_ptr<Tileset>> loaded_; // external tilesets by path
};

} // namespace

// `path` names the file in errors and is the base for relative tileset and picture paths, so it
// matters even though the text is passed in; external tilesets are still read from disk. Each call
// has its own parser and map, so nothing carries over from one level to the next.
TiledParseResult TiledLoader::ParseText(std::string_view text, const std::filesystem::path& path,
                                        const ObjectKindRegistry& kinds) {
    auto map = std::make_shared<TiledMap>();
    Parser parser(kinds);
    if (!parser.ParseMap(text, path, *map)) {
        // The partly filled map is dropped, so a result never holds both a map and an error.
        return {nullptr, std::move(parser.error)};
    }
    return {std::move(map), {}};
}

TiledParseResult TiledLoader::Parse(const std::filesystem::path& path, const ObjectKindRegistry& kinds) {
    std::error_code ec;
    // Anything but a regular file counts as missing, and the error_code overload keeps a failed
    // lookup from throwing. The error has no line number, as there is no text to point into.
    const std::optional<std::string> text =
        std::filesystem::is_regular_file(path, ec) ? Content::ReadFile(path) : std::optional<std::string>();
    if (!text) {
        return {nullptr, path.string() + ": the level file is missing"};
    }
    return ParseText(*text, path, kinds);
}

// Layers become objects in file order. Pass the registry that the map was parsed with: the kinds
// were checked then, and one not found now is skipped silently.
void TiledLoader::Build(World& world, const TiledMap& map, const ObjectKindRegistry& kinds) {
    for (const TiledLayer& entry : map.layers) {
        if (entry.isTiles) {
            const TiledTileLayer& layer = entry.tiles;
            SceneObject& o = world.CreateObject(layer.name);
            o.SetLayer(layer.physicsLayer);
            o.SetTag(layer.tag);
            TileMap& tiles = o.AddBehaviour<TileMap>();
            // The ids are already stored from the bottom row up, so with origin (0, 0) the map's
            // lower-left corner is the object's own position, the same corner from which object
            // rectangles were measured.
            tiles.SetTiles(layer.tileset, {0, 0}, layer.width, layer.height, layer.ids);
            // Added after SetTiles, so the collider finds the grid already filled, and before the
            // tile layer function, which is promised both.
            if (layer.collider) {
                o.AddBehaviour<TileMapCollider>();
            }
            // Tested because calling an empty std::function throws; a game that has set no
            // function still gets its tile maps and colliders.
            if (kinds.tileLayer()) {
                kinds.tileLayer()(o, tiles, layer);
            }
            continue;
        }
        const TiledObjectLayer& layer = entry.objects;
        // Only groups the layer's objects: the physics layer and the tag go to the children, not
        // to this parent.
        SceneObject& parent = world.CreateObject(layer.name);
        for (const TiledObject& object : layer.objects) {
            SceneObject& child = world.CreateObject(object.name, &parent);
            child.SetLayer(layer.physicsLayer);
            child.SetTag(layer.tag);
            child.SetPosition(object.rect.center);
            // Comes last, so the kind's function gets an object that already has its layer, tag
            // and position and may still change them. An object whose kind is not found, such as
            // one without a type, stays a bare named object at its place.
            if (const ObjectKind* kind = kinds.Find(object.kind)) {
                kind->Build(child, object);
            }
        }
    }
}

} // namespace engine
