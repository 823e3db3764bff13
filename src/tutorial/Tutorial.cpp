// The tutorial's pages in order, their texts fading and sliding in and out, and the board
// operations its page scripts use.
#include "tutorial/Tutorial.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StateRegistry.h"
#include "engine/Time.h"
#include "game/CardView.h"
#include "game/Pellix.h"
#include "input/KavraInput.h"
#include "menus/Menu.h"
#include "menus/MidgameMenu.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"
#include "presentation/Tile.h"
#include "startup/Loader.h"
#include "text/LetterSpacer.h"
#include "tutorial/TutorialPages.h"
#include "tutorial/TutorialSkipMenu.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
MidgameMenu* MidMenu() {
    Pellix* p = Pellix::I();
    return p ? p->ui.midMenu : nullptr;
}
}  // namespace

void Tutorial::Awake() {
    instance_ = this;
    GameSeams::Install(static_cast<TutorialSeam*>(this));
    isActive_ = false;
    gameObject()->SetActive(false);
}

void Tutorial::OnDestroy() {
    GameSeams::Uninstall(static_cast<TutorialSeam*>(this));
    if (instance_ == this) instance_ = nullptr;
}

void Tutorial::RegisterState() {
    // The reader calls I() each time and captures nothing, so it does not depend on any one
    // instance.
    StateRegistry::Register("tutorial", [] {
        const Tutorial* t = I();
        return t && t->isActive_ && !t->pageName_.empty() ? nlohmann::json(t->pageName_).dump()
                                                          : std::string("null");
    });
}

// ---- Start ----

void Tutorial::Prep(bool firstRun) {
    // Resets what an earlier run left behind; Begin relies on this, above all on parts_ being
    // filled.
    firstRun_ = firstRun;
    ended_ = false;
    barShown_ = false;
    isActive_ = false;
    allowNoSpawn_ = false;
    if (MidgameMenu* mid = MidMenu()) mid->QuickHide();
    if (Pellix* p = Pellix::I()) {
        Pellix::shortBoard = false;
        p->StartGame(false);
    }
    // Set after StartGame, so the board stays locked and gets no new cards whatever the start
    // assigned. CoBegin opens canMove again, and the page scripts turn doSpawn on.
    Pellix::doSpawn = false;
    Pellix::canMove = false;
    Pellix::noGold = true;
    // The pages in name order, whatever order the scene lists them in.
    parts_.clear();
    if (tutorials)
        for (GameObject* page : tutorials->children()) parts_.push_back(page);
    // Plain string order works because the numbers are padded to three digits: 095Twins sorts
    // before 100Fantastic, while 95Twins would come after it.
    std::sort(parts_.begin(), parts_.end(),
              [](const GameObject* a, const GameObject* b) { return a->name < b->name; });
    for (GameObject* page : parts_) page->SetActive(false);
    if (defaultTitle) defaultTitle->SetActive(false);
    onTutorial_ = -1;
    pageName_.clear();
}

void Tutorial::Begin(Menu* /*previous*/) {
    {
        LocalSave local;
        KaRemember::Int("EndGameState", 0);
    }
    gameObject()->SetActive(true);
    if (walls) walls->SetActive(false);
    StartRoutine(CoBegin());
}

// The first page is set up before isActive_ turns true, so Update runs no check on a half-prepared
// page. 010Welcome's entry touches none of the flags written after Next, so nothing it asked for
// is lost.
Routine Tutorial::CoBegin() {
    co_await WaitSeconds(kBeginDelay);
    onTutorial_ = -1;
    Next();
    isActive_ = true;
    allowNoSpawn_ = true;
    Pellix::canMove = true;
    Pellix::disableGold = true;
    Log::Info("Tutorial: started" + std::string(firstRun_ ? " on the first run" : ""));
}

// ---- Pages ----

std::vector<LetterSpacer*> Tutorial::TextsUnder(GameObject* holder) {
    std::vector<LetterSpacer*> texts;
    for (GameObject* c : holder->children())
        if (auto* t = c->GetComponent<LetterSpacer>()) texts.push_back(t);
    return texts;
}

// Starts fading the old texts, moves the index on, starts the new page's own fades and lets the
// entry script set the board. The old page object stays active while its texts fade; End switches
// the pages off together.
void Tutorial::Next() {
    // ShownTexts hands over a copy, because the text members are refilled for the new page while
    // the fade still runs.
    if (textsActive_) StartRoutine(HideTexts(false, ShownTexts(), congrats_ != nullptr));
    else if (onTutorial_ + 1 >= pageCount() && onTutorial_ < pageCount())
        // A last page without texts has nothing to fade: the end follows the same pause.
        Invoke([this] { End(); }, kEndDelay);
    Pellix::fleeBoard = false;
    numMovesTilNext_ = -1;
    // Leaving the last of 18 pages moves the index from 17 to 18, equal to pageCount(). No page
    // opens then; HideTexts finds that index after its fade and calls End.
    ++onTutorial_;
    if (onTutorial_ >= pageCount()) return;

    GameObject* page = parts_[size_t(onTutorial_)];
    page->SetActive(true);
    pageName_ = page->name;
    Log::Info("Tutorial: page " + pageName_);
    topTexts_.clear();
    botTexts_.clear();
    congrats_ = nullptr;
    textsActive_ = false;
    // A new number makes the previous page's appearing texts stop at their next check, so they do
    // not raise alphas that HideTexts is lowering.
    const int serial = ++textSerial_;
    for (GameObject* child : page->children()) {
        if (child->name == "TextTop") {
            textsActive_ = true;
            topTexts_ = TextsUnder(child);
            StartRoutine(TopAppear(topTexts_, serial));
        } else if (child->name == "TextBottom") {
            textsActive_ = true;
            botTexts_ = TextsUnder(child);
            StartRoutine(BottomAppear(botTexts_, onTutorial_ == 0, serial));
        } else if (child->name == "congrats") {
            textsActive_ = true;
            congrats_ = child->GetComponent<LetterSpacer>();
            StartRoutine(CongratsAppear(congrats_, serial));
        }
    }
    numMovesTilNext_ = 1;
    lastNumMoves_ = Pellix::numMoves;
    RunEntryScript();
}

// Applies OnEntry's answer. The static flags are set even without a game instance; the prediction,
// the gold search and the bar need one. The gold flags go in before FindGold, so 140Pellix
// searches with noGold and disableGold already cleared.
void Tutorial::RunEntryScript() {
    const TutorialPages::Entry e = TutorialPages::OnEntry(pageName_);
    Pellix* p = Pellix::I();
    numMovesTilNext_ = e.numMovesTilNext;
    if (e.showTitle && defaultTitle) defaultTitle->SetActive(true);
    if (e.placeOneTwo) AppearGrid(TutorialPages::OneTwoGrid(), true);
    if (e.clearAllowNoSpawn) allowNoSpawn_ = false;
    if (e.hideWalls && walls) walls->SetActive(false);
    if (e.doSpawn) Pellix::doSpawn = *e.doSpawn;
    if (e.canMove) Pellix::canMove = *e.canMove;
    if (e.disableGold) Pellix::disableGold = *e.disableGold;
    if (e.noGold) Pellix::noGold = *e.noGold;
    if (e.validNope) Pellix::validNope = *e.validNope;
    if (!p) return;
    if (e.predict > 0) p->PredictFuture(e.predict);
    if (e.findGold) p->FindGold();
    if (e.showMidBar)
        if (MidgameMenu* mid = MidMenu()) {
            mid->QuickShow();
            mid->Appear1();
            barShown_ = true;
        }
}

void Tutorial::Update() {
    if (!isActive_ || onTutorial_ < 0 || onTutorial_ >= pageCount()) return;
    Pellix* p = Pellix::I();
    if (!p) return;
    // Leaving early: the question comes up; the board waits behind it.
    if ((Menu::BackKeyDown() || Kavra::KavraInput::IsActionDown("Menu/Back")) &&
        !Menu::CameraMoving())
        if (Loader* loader = Loader::I()) {
            // The question lives in the secondary menus, loaded on first need.
            loader->WaitForAsyncLoad(Loader::kMenuScene, [this] {
                // The load may finish frames later, so isActive_ is read again: the tutorial can
                // have ended meanwhile, or the question can already be open.
                TutorialSkipMenu* question = TutorialSkipMenu::Load();
                if (!isActive_ || !question || question->activated) return;
                // The bar is the board's menu: the question returns to it.
                question->Activate(MidMenu());
            });
            return;
        }
    const int previous = numMoves_;
    numMoves_ = Pellix::numMoves;
    // With 150Next asking for 4 moves and the page opened at move 30, the turn comes at move 34.
    // Zero or less switches this count off and leaves the page to its check.
    if (numMovesTilNext_ > 0 && Pellix::numMoves >= lastNumMoves_ + numMovesTilNext_) {
        numMovesTilNext_ = -1;
        Next();
        return;
    }
    // Counted pages turn even on a locked board, but the scripted checks wait. numMoves_ has
    // already caught up, so a move seen while locked is not new after unlocking.
    if (!Pellix::canMove) return;

    TutorialPages::Frame f;
    f.page = pageName_;
    f.gridSize = Pellix::gridSize;
    f.cells.assign(size_t(f.gridSize * f.gridSize), 0);
    for (int y = 0; y < f.gridSize; ++y)
        for (int x = 0; x < f.gridSize; ++x) {
            const Slot& s = p->GetSlot(x, y);
            // y counts from the bottom, so the list starts with the bottom row, unlike the
            // top-first list AppearGrid takes.
            f.cells[size_t(x + f.gridSize * y)] = s.IsEmpty() ? 0 : s.value;
        }
    f.numMoves = Pellix::numMoves;
    f.previousMoves = previous;
    f.lastNumMoves = lastNumMoves_;
    f.didNope = Pellix::didNope;
    f.lastHighestMerge = Pellix::lastHighestMerge;
    f.doSpawn = Pellix::doSpawn;
    const TutorialPages::Decision d = TutorialPages::Check(f);

    if (d.doSpawn) Pellix::doSpawn = *d.doSpawn;
    // The rigged card is stored with every prediction: only a change is told.
    if (d.predict > 0 && (d.spawnNow || p->futureValue != d.predict)) p->PredictFuture(d.predict);
    // For spawnNow the prediction is made again even at an equal value, so this call brings in the
    // card the page named.
    if (d.spawnNow) p->DoSpawn(nullptr);
    if (d.doSpawnAfter) Pellix::doSpawn = *d.doSpawnAfter;
    if (d.showWalls && walls) walls->SetActive(true);
    // From 030Swiping, index 2, this gives 3 and Next makes it 4, so 050Add opens and 040Rearrange
    // is passed over without being activated.
    if (d.skipOne) ++onTutorial_;
    if (d.next) Next();
}

// ---- End ----

void Tutorial::End() {
    // The delayed call, a finished fade and Skip can each arrive here; only the first one since
    // Prep does the work.
    if (ended_) return;
    ended_ = true;
    Pellix::completedTutorial = true;
    KaRemember::Bool("CompletedTutorial", true);
    KaRemember::Int("GamesSinceTutorial", 0);
    Pellix* p = Pellix::I();
    if (p) p->DoHint("");
    // Undoes the locks and settings of Prep, CoBegin and the entry scripts, so the same board
    // follows the ordinary rules.
    isActive_ = false;
    allowNoSpawn_ = false;
    Pellix::canMove = true;
    Pellix::disableGold = false;
    Pellix::doSpawn = true;
    Pellix::noGold = false;
    Pellix::validNope = -1;
    for (GameObject* page : parts_) page->SetActive(false);
    gameObject()->SetActive(false);
    if (MidgameMenu* mid = MidMenu()) {
        // Left early, the bar never came down: it comes now, whole.
        if (!barShown_) mid->QuickShow();
        mid->Appear2();
    }
    {
        LocalSave local;
        KaRemember::Int("CelebrateRank", 0);
    }
    // The board is the player's first game now; it is kept like any other.
    if (p) {
        // Left before any card was rigged, the next card is drawn now.
        if (p->futureValue <= 0) p->PredictFuture(0);
        p->FindGold();
        p->SaveGame();
    }
    Log::Info("Tutorial: completed");
}

void Tutorial::Skip() {
    if (!isActive_) return;
    if (textsActive_) StartRoutine(HideTexts(true, ShownTexts(), congrats_ != nullptr));
    // Stops texts that are still appearing; a running fade would otherwise raise their alphas
    // again on a later frame.
    ++textSerial_;
    Log::Info("Tutorial: skipped on page " + pageName_);
    onTutorial_ = pageCount();
    End();
}

void Tutorial::ClearTutorial() {
    Pellix::completedTutorial = false;
    KaRemember::Bool("CompletedTutorial", false);
}

// ---- Board operations ----

void Tutorial::AppearGrid(const std::vector<int>& vals, bool canMove) {
    Pellix* p = Pellix::I();
    if (!p) return;
    const int size = Pellix::gridSize;
    for (int i = 0; i < int(vals.size()) && i < size * size; ++i) {
        // The list runs row by row from the top; the board counts its rows from the bottom.
        const int x = i % size, r = i / size;
        // On a 4 by 4 board index 5 is column 1, row 1 from the top, so it lands at (1, 2); index
        // 10 lands at (2, 1).
        AppearTile(x, size - 1 - r, vals[size_t(i)]);
    }
    p->FindGold();
    p->ResetPreviews();
    if (canMove) StartRoutine(AllowMoveLater(0.5f));
}

Routine Tutorial::AllowMoveLater(float seconds) {
    co_await WaitSeconds(seconds);
    AllowMove();
}

void Tutorial::AppearTile(int x, int y, int value) {
    Pellix* p = Pellix::I();
    if (!p || x < 0 || y < 0 || x >= Pellix::gridSize || y >= Pellix::gridSize) return;
    // -1 marks a cell to look at; this board draws no marks, so the cell stays as it is.
    if (value < 0) return;
    Slot& s = p->GetSlot(x, y);
    s.Clear(true);
    if (value == 0) return;
    s.type = SlotType::NUMBER;
    s.value = value;
    // If no view is handed out, the slot still holds its value, so the page checks count the card
    // although it has no view.
    if (CardView* view = p->TakeTile()) {
        view->SetSlot(&s, 0, SlotType::EMPTY);
        view->GotoCoords(Vec3(s.coords));
        view->Spawn(Pellix::lastMoveDir);
        s.tile = view;
    }
    p->refreshTiles = true;
}

void Tutorial::DisappearTile(int x, int y) {
    Pellix* p = Pellix::I();
    if (!p || x < 0 || y < 0 || x >= Pellix::gridSize || y >= Pellix::gridSize) return;
    Slot& s = p->GetSlot(x, y);
    if (s.IsEmpty()) return;
    if (Tile* t = dynamic_cast<Tile*>(s.tile)) {
        t->Shrink();  // hides itself once it has shrunk away
        // Released before Clear, so the slot no longer points to a view that is still shrinking.
        s.tile = nullptr;
    }
    s.Clear(true);
}

void Tutorial::AllowMove() {
    Pellix::canMove = true;
}

// ---- Texts ----

Routine Tutorial::TopAppear(std::vector<LetterSpacer*> texts, int serial) {
    if (texts.empty()) co_return;
    for (LetterSpacer* t : texts) t->SetAlpha(0);
    for (float t = 0;; t += Time::deltaTime) {
        if (serial != textSerial_) co_return;
        const float a = KaHelp::SmoothOut(Clamp01(t / topAppearTime));
        for (LetterSpacer* l : texts) l->SetAlpha(a);
        // Tested after the write, so the last pass has applied the clamped end value even when a
        // long frame overshoots, as with t = 1.3 of 1.
        if (t >= topAppearTime) co_return;
        co_await NextFrame();
    }
}

Routine Tutorial::BottomAppear(std::vector<LetterSpacer*> texts, bool longDelay, int serial) {
    std::vector<Vec3> home;
    for (LetterSpacer* t : texts) {
        // Read before the slide moves anything; a position taken mid-slide would shift the text
        // for good.
        home.push_back(t->transform().localPosition);
        t->SetAlpha(0);
    }
    co_await WaitSeconds(longDelay ? botAppearDelay : 0.25f * botAppearDelay);
    if (serial != textSerial_) co_return;
    for (float t = 0;; t += Time::deltaTime) {
        if (serial != textSerial_) break;
        const float p = KaHelp::SmoothOut(Clamp01(t / botAppearTime));
        for (size_t i = 0; i < texts.size(); ++i) {
            texts[i]->SetAlpha(p);
            texts[i]->transform().localPosition =
                KaHelp::FreeLerp(home[i] - Vec3(kBottomSlide, 0, 0), home[i], p);
        }
        if (t >= botAppearTime) co_return;
        co_await NextFrame();
    }
    // Hidden mid-slide: the texts go home, so the next showing starts from there.
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->transform().localPosition = home[i];
}

Routine Tutorial::CongratsAppear(LetterSpacer* text, int serial) {
    numMovesTilNext_ = 1;
    if (!text) co_return;
    text->SetAlpha(0);
    co_await WaitSeconds(0.25f);
    for (float t = 0;; t += Time::deltaTime) {
        if (serial != textSerial_) break;
        text->SetAlpha(Clamp01(KaHelp::Smooth(t / congratsAppearTime, 1)));
        if (t >= congratsAppearTime) break;
        co_await NextFrame();
    }
    // A finished fade and an interrupted one both come here, so the board opens either way.
    // Uninterrupted, that is 0.25 + 0.75 + 0.5 = 1.5 seconds after the start with the default
    // times.
    co_await WaitSeconds(0.5f);
    Pellix::canMove = true;
}

std::vector<LetterSpacer*> Tutorial::ShownTexts() const {
    std::vector<LetterSpacer*> texts = topTexts_;
    texts.insert(texts.end(), botTexts_.begin(), botTexts_.end());
    if (congrats_) texts.push_back(congrats_);
    return texts;
}

Routine Tutorial::HideTexts(bool instant, std::vector<LetterSpacer*> texts, bool hadCongrats) {
    textsActive_ = false;
    // An instant call starts at the end time: one pass writes the final alpha and leaves the loop
    // without waiting for a frame.
    for (float t = instant ? textDisappearTime : 0;; t += Time::deltaTime) {
        const float a = 1 - KaHelp::SmoothIn(Clamp01(t / textDisappearTime));
        for (LetterSpacer* l : texts) l->SetAlpha(a);
        if (t >= textDisappearTime) break;
        co_await NextFrame();
    }
    if (instant) co_return;
    co_await WaitSeconds(kEndDelay);
    if (hadCongrats) Pellix::canMove = true;
    // Read only now, after Next has moved the index. With the default times the end comes 0.75 + 1
    // = 1.75 seconds after the last page is left.
    if (onTutorial_ >= pageCount()) End();
}

}  // namespace pellix
