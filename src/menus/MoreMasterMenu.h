#pragma once
// The "more" menu: a horizontal carousel one menu height below the board. To the right of the
// centre stand the pages (options and the like), each with a header that slides in on top; to
// the left the high-score plaques, best first, and beyond them the page that clears the scores.
// The player drags or flicks between them, or pages with "Menu/CategoryLeft"/"Menu/CategoryRight"
// and the arrows; the buttons return to the game or the title, or start another game.
#include <string>
#include <vector>

#include "menus/CarouselLayout.h"
#include "menus/Menu.h"
#include "menus/PlaqueSupply.h"

namespace pellix {

class ClearMenu;
class LetterSpacer;

class MoreMasterMenu : public Menu {
public:
    static constexpr float kHeaderRise = 150;  // an arriving header starts this far up
    static constexpr float kHeaderFadeTime = 0.15f;
    static constexpr float kHeaderSlideTime = 1;

    std::vector<Menu*> subMenus;  // the pages to the right, in order
    std::vector<LetterSpacer*> subHeaders;
    ClearMenu* clearMenu = nullptr;
    LetterSpacer* clearHeader = nullptr;
    LetterSpacer* scoreHeader = nullptr;
    Transform* topBar = nullptr;
    float topBarRestY = 0;  // the header bar's place, set by the layout
    GameObject* buttonBack = nullptr;
    GameObject* buttonRetry = nullptr;
    LetterSpacer* swipe = nullptr;  // the "< swipe >" hint
    GameObject* shareButton = nullptr;    // "Tweet", shown while a plaque is under the strip
    LetterSpacer* shareNote = nullptr;    // where the shared picture went, for a few seconds
    LetterSpacer* sharePath = nullptr;
    PlaqueSupply* plaques = nullptr;

    // Distance between the shown offset and the page the target rests on.
    static inline float offsetDistance = 0;

    static MoreMasterMenu* Load();

    void Awake() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void Deactivate() override;
    void OnDestroy() override;
    void OnPress(const std::string& button) override;
    void Resize() override;
    const char* MenuName() const override { return "MoreMasterMenu"; }

    void Populate(bool resetClearMenu);
    // Takes page `i` and its header out of the strip for good.
    void RemoveMenu(int i);
    void SetIndex(int i);
    float IndexToOffset(int i) const { return Layout().IndexToOffset(i); }
    int OffsetToIndex(float o) const { return Layout().OffsetToIndex(o); }
    CarouselLayout Layout() const;

    int onIndex() const { return onIndex_; }
    // The page the strip rests on, or none (a plaque, the clearing page).
    Menu* ShownPage() const {
        return onIndex_ >= 0 && onIndex_ < int(subMenus.size()) ? subMenus[size_t(onIndex_)]
                                                                : nullptr;
    }
    int minIndex() const { return minIndex_; }
    int numMenus() const { return numMenus_; }
    int numPlaques() const { return numPlaques_; }
    float curOffset() const { return motion_.curOffset; }
    bool slidingHoriz() const { return slidingHoriz_; }
    const PlaqueSupply::PlaqueInfo* currentPlaque() const { return currentPlaque_; }
    // The last share: the picture written (empty when none) and the message.
    const std::string& sharedPicture() const { return sharedPicture_; }
    const std::string& sharedMessage() const { return sharedMessage_; }

private:
    void RefreshActiveMenus();
    void PlaceParts();
    void PlaceClearMenu();
    LetterSpacer* HeaderFor(int i) const;
    void HideHeaders();
    void FollowTouches();
    void ChangeHeaders(int oldIndex);
    void StepPage(int direction);  // keys and pad: one page left (-1) or right (+1)
    void Back();
    void Share();
    int ClearIndex() const;  // the clearing page's index, below the strip when it is not shown
    void ShowShareNote(bool saved);

    CarouselMotion motion_;
    int numMenus_ = 0, numPlaques_ = 0, minIndex_ = -1;
    int screenIndex_ = 0, onIndex_ = 0;
    bool showClearMenu_ = false;
    bool slidingHoriz_ = false;
    bool newOrientation_ = false;
    const PlaqueSupply::PlaqueInfo* currentPlaque_ = nullptr;
    double switchTime_ = -1;
    LetterSpacer* fleeingHeader_ = nullptr;
    LetterSpacer* arrivingHeader_ = nullptr;
    bool leftToTitleMoves_ = false;  // moves were switched off for the title board
    bool removedMenus_ = false;
    std::string sharedPicture_, sharedMessage_;
    double shareNoteTime_ = -1;
    int cloudListener_ = 0;
};

}  // namespace pellix
