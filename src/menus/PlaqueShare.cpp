// The plaque's picture, the clipboard and the share page.
#include "menus/PlaqueShare.h"

#include <ctime>
#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/ImageIO.h"
#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "menus/OutsideLinks.h"
#include "text/Localizer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// Turns a score and its pixels into clipboard text, a PNG file and, when an address is set, an
// opened web page. Share runs these in that order, and a picture that fails does not stop the page
// from opening; Result.saved tells the caller whether a file was written.
constexpr int kMaxTries = 100;  // pictures shared within the same second get a counter

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return stamp;
}
}  // namespace

// Without a Localizer the message is only the number with its separators.
std::string PlaqueShare::Message(int score) {
    Localizer* l = Localizer::I();
    const std::string text = l ? l->GetTranslation("Twitter_PreFilledMsg") : "%N";
    return l ? l->Replace(text, KaHelp::AddCommas(score)) : KaHelp::AddCommas(score);
}

PlaqueShare::Result PlaqueShare::Share(int score, const std::vector<uint8_t>& rgba, int width,
                                       int height) {
    Result r;
    r.message = Message(score);
    PlatformServices& device = Platform::Services();
    device.SetClipboardText(r.message);
    const std::string folder = device.PicturesFolder();
    std::error_code ec;
    // create_directories also returns false when the folder already exists, so ec decides whether
    // it failed. An empty folder name or a bad size ends here with ec clear.
    if (folder.empty() || width <= 0 || height <= 0 ||
        (!std::filesystem::create_directories(folder, ec) && ec)) {
        Log::Warning("The plaque's picture has no folder to go to" +
                     (ec ? ": " + ec.message() : std::string()));
    } else {
        // Created beside nothing: an earlier picture is never overwritten.
        const std::vector<uint8_t> png = EncodePng(rgba.data(), width, height);
        const std::string base = folder + "/pellix-" + Stamp();
        // The first try has no counter and later ones run from "-1" to "-99"; an empty encoding
        // result skips the loop.
        for (int i = 0; i < kMaxTries && !r.saved && !png.empty(); ++i) {
            const std::string file = base + (i ? "-" + std::to_string(i) : "") + ".png";
            bool existed = false;
            std::string error;
            if (AtomicFile::Create(file, png.data(), png.size(), &existed, &error)) {
                r.saved = true;
                r.picture = file;
            } else if (!existed) {
                Log::Warning("The plaque's picture was not saved: " + error);
                break;
            }
        }
    }
    if (r.saved) Log::Info("Plaque picture saved to " + r.picture);
    const std::string page = OutsideLinks::WithMessage(OutsideLinks::Get().share, r.message);
    if (!page.empty()) device.OpenUrl(page);
    return r;
}

}  // namespace pellix
