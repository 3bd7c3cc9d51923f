#pragma once
// The plain values of the ads SDK: requests, sizes, positions, errors, rewards and the request
// configuration.

#include <string>
#include <vector>

namespace engine {

// What is sent with every load. The house network needs nothing from it; it is kept so that a real
// network could take its place with keywords and extras.
struct AdRequest {
    std::vector<std::string> keywords;
};

// A banner's size in density-independent units (the canvas's reference units).
struct AdSize {
    // Asks for the screen's full width.
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

// Why a load failed; `message` is the text a game logs.
struct LoadAdError {
    int code = 0;
    std::string message;
};

// What watching a rewarded video to its end earns.
struct Reward {
    std::string type;
    double amount = 0.0;
};

enum class MaxAdContentRating { G, PG, T, MA };

// Settings that apply to every later request.
struct RequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::MA;
    std::vector<std::string> testDeviceIds;
};

} // namespace engine
