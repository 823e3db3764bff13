#pragma once
// The outside web addresses the menus may open: the credited people's pages, the soundtrack,
// the merchandise, the other game and the share page. Each is a setting of the build and empty
// by default; a button whose address is empty is not shown.
#include <array>
#include <string>

namespace pellix {

struct OutsideLinks {
    struct Credit {
        std::string website;  // the credited entry's web page
        std::string handle;   // its profile name on the social service
    };
    std::array<Credit, 4> credits;
    std::string profileAppUrl;  // the service app's profile address, "%s" for the handle
    std::string profileWebUrl;  // the same profile on the web, "%s" for the handle
    std::string soundtrack, merchandise, glimmerjar;
    std::string share;  // the share page; the message goes into its query as "text"

    // The addresses this build was made with. Tests may change them before building a scene.
    static OutsideLinks& Get();
    // A template's "%s" replaced by `handle`, percent-encoded; empty when either is empty.
    static std::string Profile(const std::string& pattern, const std::string& handle);
    // `base` with "text=" and the percent-encoded message appended to its query.
    static std::string WithMessage(const std::string& base, const std::string& message);
    // Every byte outside the unreserved set as %XX, so no text can change an address's shape.
    static std::string Encode(const std::string& text);
};

}  // namespace pellix
