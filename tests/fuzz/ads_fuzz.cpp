// The ad settings (ads.xml): settings whose every unit and device id has its form, or one error line
// naming the file and the line.

#include "fuzz_target.hpp"

#include "engine/ads/ads_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto settings = engine::AdsSettings::Parse(fuzz::Text(data, size), "ads.xml", error);
    if (!settings) {
        fuzz::RequireErrorLine(error, "ads.xml:");
        return 0;
    }
    fuzz::Require(engine::AdsSettings::IsManagedUnitPath(settings->bannerUnit) &&
                  engine::AdsSettings::IsAppUnitId(settings->backupBannerUnit) &&
                  engine::AdsSettings::IsAppUnitId(settings->rewardedVideoUnit));
    for (const std::string& device : settings->testDevices) {
        fuzz::Require(engine::AdsSettings::IsTestDeviceId(device));
    }
    return 0;
}
