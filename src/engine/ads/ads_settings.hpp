#pragma once
// The game's ad settings, read from the content file ads.xml:
//
//     <ads>
//       <bannerUnit>/21775744923,22680436187/SeasonsRunBottomBanner</bannerUnit>
//       <backupBannerUnit>sr-house-pub-4417950226580613/8275463902</backupBannerUnit>
//       <rewardedVideoUnit>sr-house-pub-4417950226580613/3190574628</rewardedVideoUnit>
//       <testDevice>9C3A4F0E2B7D4C1E8F6A5B3D2C1E0F9A</testDevice>   (three of them)
//     </ads>
//
// The primary banner unit is a managed-inventory path (a slash, two numeric network codes joined by a
// comma, a slash and the unit's name); the other two are app unit ids of the house network (its prefix,
// a 16-digit publisher number, a slash and a 10-digit unit number); test devices are 32 uppercase
// hexadecimal digits.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AdsSettings {
    // The house network's prefix of app unit ids.
    static constexpr std::string_view kAppUnitPrefix = "sr-house-pub-";

    std::string bannerUnit;
    std::string backupBannerUnit;
    std::string rewardedVideoUnit;
    std::array<std::string, 3> testDevices;

    // Reads content/ads.xml; null after one error line naming the file and the problem.
    static std::shared_ptr<const AdsSettings> Load();
    // Parses the settings' text; on a problem sets `error` to one line naming `source`, the line and
    // what is wrong.
    static std::optional<AdsSettings> Parse(std::string_view text, const std::filesystem::path& source,
                                            std::string& error);

    static bool IsManagedUnitPath(std::string_view id);
    static bool IsAppUnitId(std::string_view id);
    static bool IsTestDeviceId(std::string_view id);
};

} // namespace engine
