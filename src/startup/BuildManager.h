#pragma once
// The build's store and variant: constants that select store-specific services. This desktop
// build is the default one, whose online service is the Google Play Games stand-in.
#include <cstdint>

namespace pellix {

enum class BuildType : int32_t {
    DEFAULT = 0,
    AMAZON = 1,
    HUMBLE = 2,
    NABI = 3,
    MOBIROO = 4,
    HATCH = 5,
    APPLE_ARCADE = 6,
    STEAM = 7,
};

enum class BuildVariant : int32_t { NORMAL = 0 };

struct BuildManager {
    static constexpr BuildType type = BuildType::DEFAULT;
    static constexpr BuildVariant variant = BuildVariant::NORMAL;
    // DEFAULT and HUMBLE builds sign in to Google Play Games services.
    static constexpr bool UsesGooglePlay() {
        return type == BuildType::DEFAULT || type == BuildType::HUMBLE;
    }
};

}  // namespace pellix
