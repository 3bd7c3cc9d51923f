/*
 * Turns the text of ads.xml into checked settings. Load hands the file's text to Parse, which
 * reads the three unit ids through a table of targets and validators and then collects the test
 * devices. Parsing stops at the first problem, with its place in the error, so a caller gets
 * complete settings or none. The id checks are also usable on their own, and Ads applies two of
 * them to the unit id of each load.
 */
#include "engine/ads/ads_settings.hpp"

#include "engine/core/content.hpp"
#include "engine/core/text_position.hpp"
#include "engine/core/xml_document.hpp"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// The empty case is tested apart, since all_of is true for an empty range. The unsigned char
// parameter matters because isdigit is undefined for negative values.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Trims the whitespace that indenting leaves around a value.
std::string Trimmed(std::string text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isSpace));
    // base() of the reverse search points just past the last character that is not a space, so the
    // erase removes only the tail. A text of nothing but spaces is already empty here.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), isSpace).base(), text.end());
    return text;
}

} // namespace

// For "/12,34/Banner" the second slash is at index 6, the codes are "12,34" and the name is
// "Banner". A second comma fails the digit test of the second code, and a further slash fails the
// name test.
bool AdsSettings::IsManagedUnitPath(std::string_view id) {
    // "/<code>,<code>/<name>"
    if (id.size() < 2 || id[0] != '/') {
        return false;
    }
    const std::size_t slash = id.find('/', 1);
    // Also refuses an empty name, which the all_of at the end would let through.
    if (slash == std::string_view::npos || slash + 1 >= id.size()) {
        return false;
    }
    const std::string_view codes = id.substr(1, slash - 1);
    const std::size_t comma = codes.find(',');
    if (comma == std::string_view::npos || !AllDigits(codes.substr(0, comma)) ||
        !AllDigits(codes.substr(comma + 1))) {
        return false;
    }
    const std::string_view name = id.substr(slash + 1);
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; });
}

bool AdsSettings::IsAppUnitId(std::string_view id) {
    // "<prefix><16 digits>/<10 digits>"
    if (id.substr(0, kAppUnitPrefix.size()) != kAppUnitPrefix) {
        return false;
    }
    // The prefix has matched, so the id is at least that long and substr cannot throw.
    const std::string_view rest = id.substr(kAppUnitPrefix.size());
    // The length of 27 is tested first, which keeps rest[16] and substr(17) within range.
    return rest.size() == 16 + 1 + 10 && AllDigits(rest.substr(0, 16)) && rest[16] == '/' &&
           AllDigits(rest.substr(17));
}

// Lowercase hexadecimal digits are refused.
bool AdsSettings::IsTestDeviceId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isdigit(c) != 0 || (c >= 'A' && c <= 'F');
           });
}

std::shared_ptr<const AdsSettings> AdsSettings::Load() {
    return LoadContentFile<AdsSettings>("ads.xml", "Ad settings",
                                        [](const std::string& text, const std::filesystem::path& path,
                                           std::string& error) { return Parse(text, path, error); });
}

std::optional<AdsSettings> AdsSettings::Parse(std::string_view text, const std::filesystem::path& source,
                                              std::string& error) {
    const std::string where = source.string();
    XmlDocument document;
    XmlParseError parseError;
    if (!document.Parse(std::string(text), parseError)) {
        error = ErrorAt(where, text, parseError.offset, parseError.description);
        return std::nullopt;
    }
    const XmlElement root = document.root();
    if (root.name() != "ads") {
        error = ErrorAt(where, text, root.offset(), "the document element must be <ads>");
        return std::nullopt;
    }

    AdsSettings settings;
    struct Unit {
        const char* element;
        std::string* value;
        bool (*valid)(std::string_view);
        const char* form;
    };
    // Each row ties an element to the field it fills, its check and the form quoted in the error.
    // The rows point into the local settings, so the loop below fills them directly. Their order
    // decides which of several problems is reported.
    const Unit units[] = {
        {"bannerUnit", &settings.bannerUnit, &IsManagedUnitPath,
         "/<network code>,<network code>/<unit name>"},
        {"backupBannerUnit", &settings.backupBannerUnit, &IsAppUnitId,
         "sr-house-pub-<16 digits>/<10 digits>"},
        {"rewardedVideoUnit", &settings.rewardedVideoUnit, &IsAppUnitId,
         "sr-house-pub-<16 digits>/<10 digits>"},
    };
    for (const Unit& unit : units) {
        const XmlElement element = root.child(unit.element);
        if (!element) {
            // A missing element has no place of its own, so the error points at the root; a
            // malformed one is reported where it stands.
            error = ErrorAt(where, text, root.offset(), std::string("<") + unit.element + "> is missing");
            return std::nullopt;
        }
        *unit.value = Trimmed(element.innerText());
        if (!unit.valid(*unit.value)) {
            error = ErrorAt(where, text, element.offset(),
                            std::string("<") + unit.element + "> '" + *unit.value + "' is not of the form " +
                                unit.form);
            return std::nullopt;
        }
    }

    // Counts the devices stored so far and is also the next free index. Children with other names
    // are passed over.
    std::size_t devices = 0;
    for (const XmlElement& element : root.children()) {
        if (element.name() != "testDevice") {
            continue;
        }
        const std::string id = Trimmed(element.innerText());
        if (!IsTestDeviceId(id)) {
            error = ErrorAt(where, text, element.offset(),
                            "<testDevice> '" + id + "' is not 32 uppercase hexadecimal digits");
            return std::nullopt;
        }
        // Must come before the store below: with three devices kept, a fourth would be written
        // past the end of the array.
        if (devices == settings.testDevices.size()) {
            error = ErrorAt(where, text, element.offset(), "more than three <testDevice> elements");
            return std::nullopt;
        }
        settings.testDevices[devices++] = id;
    }
    // Too many were refused in the loop, so this catches too few: two devices give "found 2".
    if (devices != settings.testDevices.size()) {
        error = ErrorAt(where, text, root.offset(),
                        "three <testDevice> elements are needed, found " + std::to_string(devices));
        return std::nullopt;
    }
    return settings;
}

} // namespace engine
