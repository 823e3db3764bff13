#pragma once
// The one camera of the flat world. It sizes the view from the screen's shape (a fixed world
// width on tall phones, a fixed height on squarer screens), tells screens when that shape
// changes, glides in from below at start-up and travels between screens.
#include <vector>

#include "engine/Math.h"
#include "engine/PlatformServices.h"
#include "engine/Routine.h"
#include "util/KaSingleton.h"

namespace pellix {

class Camera;
class MenuScreen;
class Transform;

class GameCamera : public KaSingleton<GameCamera> {
public:
    static constexpr float kMoveTime = 0.85f;     // seconds of a travel
    static constexpr float kVertDist = 1150;      // between stacked screens at 3:2
    static constexpr float kVertDistTall = 1350;  // the same at 16:9
    static constexpr float kDepth = -700;         // camera z
    // The fraction of a travel after which screens accept presses again.
    static constexpr float kPressesAgainAt = 0.7f;
    // Runs before the components that lay themselves out by the view size.
    static constexpr int kExecutionOrder = -100;

    GameCamera() { executionOrder = kExecutionOrder; }

    float orthoSize = 480;  // the least half-height of the view
    bool firstScene = false;
    static inline std::vector<MenuScreen*> resizeListeners;
    static inline bool goBackward = false;
    static inline bool moving = false;
    Transform* trans = nullptr;
    Vec3 totalMove{};
    MenuScreen* aimingAtMenu = nullptr;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int saveWidth = 0, saveHeight = 0;
    Camera* camera = nullptr;  // the engine camera on the same object

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateSize();
    void ForceUpdateSize(float time);
    static void AddResizer(MenuScreen* m);
    static void RemoveResizer(MenuScreen* m);  // screens that go away leave the list
    void StartGame(float startTime);
    void Move(MenuScreen* menu, Vec3 moveDir, MenuScreen* deactivate);
    void StopAnimating();
    // The camera at `menu` at once (a screen laid out again for a new window size): a travel
    // under way ends there, and the screen it was leaving goes.
    void ArriveAt(MenuScreen* menu, Vec3 position);
    // Whether the camera shows `menu`, or is on its way there.
    bool AimsAt(const MenuScreen* menu) const { return aimingAtMenu == menu; }

    static float GetHeight();
    static float GetWidth();
    static float GetMenuHeight();
    static Vec3 GetOffscreenPosition(int moveDir);
    static ScreenOrientation GetOrientation();
    static void GetScreenWidthHeightPixels(int& width, int& height);
    static float GetScreenRatio();
    static bool IsPhoneWithNotch() { return false; }
    Vec3 GetFirstScenePosition() const { return {0, -GetHeight(), kDepth}; }
    Vec3 GetStartPosition() const { return {0, 0, kDepth}; }
    // Where a screen shown in front of the camera belongs: the end of the start-up glide while
    // it runs (the screens wait there for the camera), else where the camera is.
    static Vec3 LayoutPosition();
    // Puts the view one screen below the scene, where the start-up glide begins.
    void BeginAtFirstScene();
    bool gliding() const { return gliding_; }

private:
    Routine Glide(float startTime);
    Routine Travel(MenuScreen* menu, Vec3 moveDir, MenuScreen* deactivate, Vec3 start, Vec3 goal,
                   float horizontal, float vertical, unsigned serial);
    unsigned travelSerial_ = 0;
    MenuScreen* leaving_ = nullptr;  // the screen the travel under way leaves at half-way
    bool gliding_ = false;
};

}  // namespace pellix
