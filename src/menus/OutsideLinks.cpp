// The build's outside addresses and the safe ways to fill them in.
#include "menus/OutsideLinks.h"

#include "OutsideLinksBuilt.h"

namespace pellix {

// Holds one shared set of addresses, filled from the build's constants on the first call, and
// builds finished URLs from patterns and bases. Profile and WithMessage pass the caller's text
// through Encode before it enters an address, and both return an empty string when given no
// address.
OutsideLinks& OutsideLinks::Get() {
    static OutsideLinks links = [] {
        OutsideLinks l;
        l.credits = {{{kBuiltCredit1Website, kBuiltCredit1Handle},
                      {kBuiltCredit2Website, kBuiltCredit2Handle},
                      {kBuiltCredit3Website, kBuiltCredit3Handle},
                      {kBuiltCredit4Website, kBuiltCredit4Handle}}};
        l.profileAppUrl = kBuiltProfileAppUrl;
        l.profileWebUrl = kBuiltProfileWebUrl;
        l.soundtrack = kBuiltSoundtrackUrl;
        l.merchandise = kBuiltMerchandiseUrl;
        l.glimmerjar = kBuiltGlimmerjarUrl;
        l.share = kBuiltShareUrl;
        return l;
    }();
    return links;
}

std::string OutsideLinks::Encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // One byte becomes at most three characters, so the loop never has to reallocate.
    out.reserve(text.size() * 3);
    // Unsigned, so the byte 0xC3 indexes kHex at 12 and 3, not at a negative place; it comes out
    // as "%C3".
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string OutsideLinks::Profile(const std::string& pattern, const std::string& handle) {
    if (pattern.empty() || handle.empty()) return "";
    std::string url = pattern;
    const size_t at = url.find("%s");
    // A pattern without the mark is returned unchanged; otherwise only its first mark is filled.
    if (at == std::string::npos) return url;
    url.replace(at, 2, Encode(handle));
    return url;
}

std::string OutsideLinks::WithMessage(const std::string& base, const std::string& message) {
    if (base.empty()) return "";
    // A base that already has a query is extended with '&', not given a second '?'.
    const char joint = base.find('?') == std::string::npos ? '?' : '&';
    return base + joint + "text=" + Encode(message);
}

}  // namespace pellix
