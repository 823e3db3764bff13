/*
 * Keeps an object's local height matched to the screen's shape. Calculate does the work; Start and
 * OnEnable call it at once, and Update calls it again only when the orientation or screen size
 * differs from the values it last stored.
 */
#include "presentation/TallScreenOffset.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "presentation/GameCamera.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// Camera half-heights of a 3:2 and a 16:9 portrait screen.
constexpr float kHalfHeight3by2 = 480;
// Both values fit a half-width of 320: 320 * 3 / 2 = 480, and 320 * 16 / 9 is about 569.
constexpr float kHalfHeight16by9 = 569;
}  // namespace

float TallScreenOffset::GetTallness(bool clamped) {
    const Camera* cam = Camera::main();
    if (!cam) return 0;
    const float t = KaHelp::Delerp(kHalfHeight3by2, kHalfHeight16by9, cam->orthographicSize);
    return clamped ? Clamp01(t) : t;
}

void TallScreenOffset::Start() {
    Calculate(false);
}
void TallScreenOffset::OnEnable() {
    Calculate(false);
}

void TallScreenOffset::Update() {
    if (orientation != GameCamera::GetOrientation() || saveWidth != Platform::ScreenWidth() ||
        saveHeight != Platform::ScreenHeight())
        Calculate(false);
}

void TallScreenOffset::Calculate(bool returnToOrigin) {
    // Leaving before the sizes are stored keeps the first -1 values, so Update tries again until
    // there is a camera.
    if (!Camera::main()) return;
    if (!trans) trans = &transform();
    offset = returnToOrigin ? 0 : GetTallness(true) * offsetY;
    if (GameCamera::IsPhoneWithNotch()) offset += iphoneXOffset;
    // Set from originalY, not added to the current height, so repeated calls do not pile up.
    trans->localPosition.y = originalY + offset;
    orientation = GameCamera::GetOrientation();
    saveWidth = Platform::ScreenWidth();
    saveHeight = Platform::ScreenHeight();
}

}  // namespace pellix
