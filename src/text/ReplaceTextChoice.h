#pragma once
// The platform texts of a replace-text element: a default and the store builds' own versions.
// This build counts as the Android build of the original store line-up (its credits, buttons and
// texts), so the Android text wins over the default wherever it is set; the iOS text is never
// used here.
#include <optional>
#include <string>

namespace pellix {

struct ReplaceTextChoice {
    std::string defaultText;
    std::string iOSText;
    std::string androidText;

    // The text to show, or none when the element keeps the text it already has.
    std::optional<std::string> TextForThisPlatform() const {
        if (!androidText.empty()) return androidText;
        if (!defaultText.empty()) return defaultText;
        return std::nullopt;
    }
};

}  // namespace pellix
