// The session: creation of the board and its views, starting and leaving games, the per-frame
// step, committing a move, hints, pause and quit.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ending/FinalStamp.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/GameSeams.h"
#include "persistence/LocalSave.h"
#include "game/Pellix.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "persistence/GooglePlayData.h"
#include "persistence/KaRemember.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"
#include "presentation/Confetti.h"
#include "presentation/EmotionCore.h"
#include "presentation/Tile.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// Read on every playing frame once a hint is due: made once, so asking allocates nothing.
const std::string kGamesSinceTutorialKey = "GamesSinceTutorial";
const std::string kRecordRankKey = "RecordRank";
// The head start in StartGame needs a best recorded rank of at least 5, and ranks above 13 count
// as 13. So its card runs from 6 (rank 5) to 1536 (rank 13).
constexpr int kHeadStartMinRank = 5;
constexpr int kHeadStartMaxRank = 13;
constexpr float kDealDelayStep = 0.025f;
constexpr float kStartMoveDelay = 0.5f;
constexpr float kMoveDelayAfterMove = 0.1f;
constexpr float kHintFadeTime = 0.4f;
constexpr float kHintSlide = 50;
constexpr float kPreviewBump = 1.4f;
constexpr float kPreviewGrow = 1.2f;
constexpr int kSaveEveryMoves = 10;
constexpr int kFinalRank = 13;
constexpr int kNewPlayerGames = 3;
constexpr int kNewPlayerRank = 5;

// Null until InitLeaderboard runs and again after ResetStatics, so code that uses it checks for
// null first.
std::unique_ptr<Scoreboard> g_leaderboard;
// Handle of the one cloud listener; 0 means none is registered, which is what Awake and the
// destructor test.
int g_cloudListener = 0;

// Without a Localizer the key itself is returned, so there is still text to show.
std::string Translate(const std::string& key) {
    Localizer* l = Localizer::I();
    return l ? l->GetTranslation(key) : key;
}
}  // namespace

Pellix::~Pellix() {
    if (g_cloudListener) {
        GooglePlayData::CloudDataLoaded.Remove(g_cloudListener);
        g_cloudListener = 0;
    }
}

// Null both when the cell has no view and when its view is not a Tile, so each result needs a
// check. The index is not tested here.
Tile* Pellix::TileAt(int index) const {
    return dynamic_cast<Tile*>(grid[index].tile);
}

// Builds the views once: one per cell, a pool of kMaxTiles hidden tiles and one stamp per cell. A
// second instance stops after the singleton check and builds nothing. A missing template just
// leaves its entries unset, which is why later loops test for null.
void Pellix::Awake() {
    KaSingleton<Pellix>::Awake();
    if (I() != this) return;
    settings = modes.size() > 1 ? modes[1].settings : Settings{};
    state = GameState::MENU;
    bottomLeft = CoordsToWorld(0, 0);
    topRight = CoordsToWorld(3, 3);
    newCards.clear();

    inactive = GameObject::Create("Inactive", gameObject());
    GameObject* board = ui.board ? ui.board : gameObject();
    for (int i = 0; i < kMaxGridLength; ++i) {
        // Coordinates are set before the template test, so the move rule has valid cells even when
        // there is nothing to draw them with.
        grid[i].coords = scratchGrid[i].coords = TwoDeeMax(i);
        if (!templates.slotTemplate) continue;
        GameObject* cell = GameObject::Instantiate(templates.slotTemplate, board);
        cell->name = "Slot " + std::to_string(i);
        cell->SetActive(true);
        grid[i].sprite = &cell->transform;
        grid[i].twodee = cell->GetComponent<TwoDeeSprite>();
    }
    if (templates.tileTemplate) {
        for (int i = 0; i < kMaxTiles; ++i) {
            GameObject* copy = GameObject::Instantiate(templates.tileTemplate, board);
            copy->name = "Tile " + std::to_string(i);
            copy->SetActive(true);
            Tile* tile = copy->GetComponent<Tile>();
            if (!tile) continue;
            tile->Initialize(i);
            tile->Hide();
            tiles[i] = tile;
        }
    }
    if (templates.stampTemplate) {
        for (int i = 0; i < kMaxGridLength; ++i) {
            GameObject* copy = GameObject::Instantiate(templates.stampTemplate, board);
            copy->name = "Stamp " + std::to_string(i);
            copy->SetActive(true);
            stamps[i] = copy->GetComponent<FinalStamp>();
        }
    }
    if (!g_cloudListener)
        g_cloudListener = GooglePlayData::CloudDataLoaded.Add(
            [](const std::vector<std::string>& keys) { CloudUpdatedEvent(keys); });
    RegisterState();
}

// Stats are reloaded only when their own key is among those that changed; other keys are ignored
// here.
void Pellix::CloudUpdatedEvent(const std::vector<std::string>& keys) {
    if (std::find(keys.begin(), keys.end(), "STATS_MasterString") != keys.end()) Stats::Load();
}

void Pellix::ResetStatics() {
    session = SessionState{};
    ResetShape();
    ClearCurrentScore();
    g_leaderboard.reset();
}

// The pointer stays owned by g_leaderboard. InitLeaderboard and ResetStatics destroy the object
// behind it, so don't keep it across either call.
Scoreboard* Pellix::GetLeaderboard() {
    return g_leaderboard.get();
}
void Pellix::InitLeaderboard() {
    g_leaderboard = std::make_unique<Scoreboard>("");
}

// Must not be called while local-only saving is already on. The assertion has to come before this
// method's own LocalSave scope, which covers just the read of the setting.
int Pellix::GetTargetFrameRate() {
    KaHelp::Assert(!KaRemember::onlyLocalSave, "WARNING: GetTargetFramerate disables local save!!",
                   nullptr);
    LocalSave local;
    return KaRemember::Bool("BatteryState") ? 30 : 60;
}

void Pellix::RefreshAll() {
    for (int i = 0; i < gridLength; ++i)
        if (Tile* t = TileAt(i)) t->Refresh();
}

void Pellix::AllowPause(bool flag) {
    GameSeams::Menus().ShowMidMenu(flag);
}

// Closes the move gate for t seconds. Update tests moveDelay before reading a move and before
// acting on a tap in the lost state.
Routine Pellix::DelayMove(float t) {
    moveDelay = true;
    co_await WaitSeconds(t);
    moveDelay = false;
}

// Puts every per-game field and view back to its starting state. With populate it also deals the
// opening cards and stores them; LoadGame passes false, because it needs the clean board but fills
// in the cells, bags, move count and next card itself.
void Pellix::StartGame(bool populate) {
    state = GameState::PLAYING;
    if (ui.outline) ui.outline->SetActive(!shortBoard);
    if (ui.outlineShort) ui.outlineShort->SetActive(shortBoard);
    if (ui.swipeText) ui.swipeText->SetAlpha(0);
    if (ui.done) ui.done->SetAlpha(0);
    hintAppear = false;
    ResetPreviews();
    hasPreview = false;
    infoCleared_ = false;  // the last game's final score leaves the line
    previewScale = 1;
    lastResult_ = ShiftResult();
    counting = counted = countFaster = false;
    for (FinalStamp* s : stamps)
        if (s) s->Fade();
    if (ui.confetti) ui.confetti->Stop();

    for (auto& cell : grid) cell.Clear(true);
    arranged = false;
    SetGridSize(settings.kStartSize);
    ShowGrid(true);
    // The bags must exist before the deal below, which draws from numbers. When a game is loaded,
    // the stored bags replace these.
    CreateBags();
    score = 0;
    highestRank = 0;

    if (populate) {
        bool boost = false;
        int boostCorner = 0;
        {
            LocalSave local;
            boost = KaRemember::Bool("Boost2");
            boostCorner = KaRemember::Int("BoostCorner");
        }
        {
            LocalSave local;
            KaRemember::String("StartTimestamp", DateTime::Now().ToStoredString());
        }
        // Read before this game can raise the stored record, so the later comparison is with what
        // was reached earlier.
        recordRankAtStart_ = KaRemember::Int("RecordRank");
        int dealt = 0;
        int toDeal = settings.kStartSpawnNumbers;
        // Without a leaderboard the best rank is 0, which rules out the head start.
        const int best =
            std::min(g_leaderboard ? g_leaderboard->GetHighRank() : 0, kHeadStartMaxRank);
        if (best >= kHeadStartMinRank && boost) {
            const Vec2 corner = boostCorner == 0   ? Vec2(0, 3)
                                : boostCorner == 1 ? Vec2(3, 3)
                                : boostCorner == 2 ? Vec2(3, 0)
                                                   : Vec2(0, 0);
            Slot& cell = GetSlot(corner);
            cell.type = SlotType::NUMBER;
            // An eighth of 3 * 2^(best - 1), which is three doublings lower. For best = 8 that is
            // 128 * 3 / 8 = 48. Since best is at least 5, the power is a multiple of 16 and the
            // division leaves no remainder.
            cell.value = static_cast<int>(std::pow(2.0, best - 1)) * 3 / 8;
            if (CardView* view = TakeTile()) {
                view->SetSlot(&cell, 0, SlotType::EMPTY);
                view->GotoCoords(Vec3(cell.coords));
                cell.tile = view;
                if (Tile* t = dynamic_cast<Tile*>(view)) t->Appear(1);
            }
            ++dealt;
            // The head start takes the place of one dealt card, so the opening has the same number
            // of cards either way.
            --toDeal;
        }
        const int cells = gridSize * gridSize;
        // The tile count must be tested before each search: on a full board the loop below would
        // never find an empty cell and never end.
        for (int n = 0; n < toDeal && CountTiles() < cells; ++n) {
            Slot* cell = nullptr;
            // Two statements: the draw order (x, then y) must not be left to the compiler.
            do {
                const int x = Random::Range(0, gridSize);
                const int y = Random::Range(0, gridSize);
                cell = &GetSlot(x, y);
            } while (!cell->IsEmpty());
            cell->type = SlotType::NUMBER;
            cell->value = numbers.GetNext();
            // The upper bound is left out, as in the cell draw above, so in multiplayer a drawn 3
            // becomes a 1 or a 2.
            if (cell->value == 3 && settings.multiplayer) cell->value = Random::Range(1, 3);
            if (CardView* view = TakeTile()) {
                view->SetSlot(cell, 0, SlotType::EMPTY);
                view->GotoCoords(Vec3(cell->coords));
                cell->tile = view;
                // Cards appear one after another: the one with dealt = 4 waits 4 * 0.025 = 0.1
                // seconds. A head start card counts too, so the first random card then waits
                // 0.025.
                if (Tile* t = dynamic_cast<Tile*>(view))
                    t->AppearDelay(kDealDelayStep * float(dealt));
            }
            ++dealt;
        }
        {
            // LoadGame acts on this value, so one left from the previous game would make the new
            // game load as finished.
            LocalSave local;
            KaRemember::Int("EndGameState", 0);
        }
        numMoves = 0;
        doSpawn = true;
        powerupDelay = settings.kPowerupDelayInit;
        noGold = false;
        RecountScore();
        PredictFuture(-1);
        AllowPause(true);
        // The deal is stored with the game at once, so a game killed before its first move
        // comes back with the same opening. This extra save leaves the seeded game as it was:
        // its scrambling draws aside, and the next save still writes what it would have.
        Random::Aside aside;
        // SaveGameForReal clears desireToSave, so a request that was already pending is put back
        // afterwards.
        const bool saveWanted = desireToSave;
        const PseudoList<int> numbersBefore = numbers, specialBefore = special;
        SaveGameForReal();
        desireToSave = saveWanted;
        numbers = numbersBefore;
        special = specialBefore;
    }
    GameSeams::Sound().ResetVoices();
    refreshTiles = true;
    ClearCurrentScore();
    // CommitMove turns doSpawn and canMove off when the last card is made; without this reset the
    // next game would accept no moves.
    doSpawn = true;
    canMove = true;
    noGold = false;
    // Makes the first hint due when Time::time reaches half of hintDelay. With a delay of 10,
    // lastHintTime is -5 and the difference reaches 10 at time 5.
    lastHintTime = -0.5 * hintDelay;
    RefreshAll();
    FindGold();
    refreshFuture = true;
    StartRoutine(DelayMove(kStartMoveDelay));
}

// With pause the game is stored to be continued and is not counted; without it the game is over
// and the counters go up. The state leaves PLAYING first, so a later quit does not store the board
// again.
void Pellix::ExitGame(bool pause) {
    state = GameState::MENU;
    ShowGrid(false);
    GameSeams::Ending().Unready();
    AllowPause(false);
    if (!pause) {
        for (FinalStamp* s : stamps)
            if (s) s->Fade();
        if (ui.confetti) ui.confetti->Stop();
        ++numGames;
        KaRemember::Int("GamesSinceTutorial", KaRemember::Int("GamesSinceTutorial") + 1);
        {
            LocalSave local;
            KaRemember::Int("GamesSinceUpdate", KaRemember::Int("GamesSinceUpdate") + 1);
        }
        KaInput::ConsumeAll();
        GameSeams::Menus().LeaveCountedGame(*this);
    } else {
        // The save must come before the cells are cleared, or an empty board would be stored.
        SaveGameForReal();
        for (auto& cell : grid) cell.Clear(true);
    }
}

// Going to the background is handled like quitting, since the app may not come back. On return the
// move gate stays closed for half a second.
void Pellix::OnApplicationPause(bool paused) {
    if (paused) {
        ResetPreviews();
        OnApplicationQuit();
    } else if (isActiveAndEnabled()) {
        StartRoutine(DelayMove(kStartMoveDelay));
    }
}

// A lost game is stored too, so LoadGame can bring it back in its end state. In the menu nothing
// is saved: ExitGame(true) has already cleared the cells, and saving them would overwrite the
// stored game.
void Pellix::OnApplicationQuit() {
    ResetPreviews();
    if (state == GameState::PLAYING || state == GameState::LOST) SaveGameForReal();
}

// ---- Hints ----

void Pellix::DoHint(const std::string& text) {
    StartHint(text);
}

// Once a home is set here, HintAppear no longer takes it from the text's current position.
void Pellix::SetHintHome(Vec3 localPosition) {
    hintHome_ = localPosition;
    hasHintHome_ = true;
}

void Pellix::StartHint(const std::string& text) {
    // A new hint replaces one still sliding in, so the line never drifts from its place.
    if (hintRoutine_) StopRoutine(hintRoutine_);
    hintRoutine_ = StartRoutine(HintAppear(text));
}

// The text is taken by value because the coroutine outlives the call: a reference could dangle
// after the first co_await. An empty text picks the next entry of hints, starting again after the
// last.
Routine Pellix::HintAppear(std::string text) {
    lastHintTime = Time::time;
    if (text.empty() && !hints.empty()) {
        doHintIndex = (doHintIndex + 1) % int(hints.size());
        text = Translate(hints[size_t(doHintIndex)]);
    }
    hintAppear = true;
    if (!ui.swipeText) co_return;
    ui.swipeText->SetText(text);
    ui.swipeText->SetAlpha(0);
    // The home is taken once, before the first slide. Reading it again later could pick up a
    // position from the middle of a slide.
    if (ui.swipeTrans && !hasHintHome_) {
        hintHome_ = ui.swipeTrans->localPosition;
        hasHintHome_ = true;
    }
    const Vec3 start = hintHome_;
    // Clearing hintAppear, as HideHintCo and StartGame do, ends the slide at its next step.
    for (float t = 0; hintAppear; t += Time::deltaTime) {
        const float a = KaHelp::SmoothOut(Clamp01(t / kHintFadeTime));
        ui.swipeText->SetAlpha(a);
        if (ui.swipeTrans) ui.swipeTrans->localPosition = start + Vec3(-kHintSlide * (1 - a), 0, 0);
        // Tested after the position is set, so the last step is drawn with the clamped time at
        // exactly 1.
        if (t >= kHintFadeTime) break;
        Engine::ChangeDueAt(Time::unscaledTime);  // it moves on in the next frame, idle or not
        co_await NextFrame();
    }
}

void Pellix::HideHint() {
    StartRoutine(HideHintCo());
}

// Fades from whatever alpha the text has now, so a hint hidden halfway through its slide does not
// jump to full first. A new hint sets hintAppear again, which stops this fade.
Routine Pellix::HideHintCo() {
    hintAppear = false;
    if (!ui.swipeText) co_return;
    const float from = ui.swipeText->GetAlpha();
    for (float t = 0; !hintAppear && t <= kHintFadeTime; t += Time::deltaTime) {
        ui.swipeText->SetAlpha(from * (1 - KaHelp::SmoothOut(Clamp01(t / kHintFadeTime))));
        Engine::ChangeDueAt(Time::unscaledTime);
        co_await NextFrame();
    }
    // The loop can end on a frame short of the full fade time, so zero is set here, unless a new
    // hint has taken over the text.
    if (!hintAppear) ui.swipeText->SetAlpha(0);
}

// ---- The per-frame step ----

void Pellix::Update() {
    // 1. The voices pick from the cards of 3 or more; they read the new cards before this.
    if (!newCards.empty() || refreshTiles) {
        randomCards.Clear();
        randomCards.stream = &Random::Side();
        for (int i = 0; i < gridLength; ++i)
            if (grid[i].value >= 3) randomCards.Add(grid[i].tile);
        randomCards.Shuffle();
        refreshTiles = false;
    }
    newCards.clear();

    // 2. A requested save is served now, except while the game-over state waits.
    if (desireToSave && state != GameState::LOST) SaveGameForReal();

    // 3.
    didNope = false;

    // 4.
    switch (state) {
        case GameState::HOLD:
        case GameState::MENU:
            return;
        case GameState::LOST: {
            bool trigger = KaInput::GetTaps().Count() > 0 || KavraInput::IsIntentButtonDown(false);
            if (KaInput::GetFlicks().Count() > 0) {
                // The larger component decides the direction and a tie goes to the vertical one:
                // (-30, 20) gives (-1, 0), and (20, 20) gives (0, 1).
                const Vec2 f = KaInput::GetFlicks().Get(0)->dir;
                lastMoveDir = std::fabs(f.x) > std::fabs(f.y) ? Vec2(f.x >= 0 ? 1.f : -1.f, 0)
                                                              : Vec2(0, f.y >= 0 ? 1.f : -1.f);
                trigger = true;
            } else if (trigger && lastMoveDir == Vec2()) {
                lastMoveDir = {0, 1};
            }
            // The same input moves the end screen on by one stage: it starts the count, speeds up
            // a running count, or leaves the game once the count is done.
            if (trigger && !moveDelay) {
                if (counting) {
                    countFaster = true;
                } else if (counted) {
                    SetGridSize(settings.kStartSize);
                    ExitGame(false);
                    // ExitGame has put the state back to MENU, so the rest of this frame's step
                    // must not run.
                    return;
                } else {
                    StartRoutine(CountScore(false));
                }
            }
            break;
        }
        case GameState::PLAYING: {
            if (ui.info && !infoCleared_) {
                ui.info->SetText("");
                infoCleared_ = true;
            }
            const bool grow =
                tweaks.slideMod * previewP > 0.3f && hasPreview && saveResult.changedGrid;
            // Moves a share of the remaining distance each frame, about a sixth at 60 frames per
            // second. The clamp keeps a frame longer than 0.1 seconds from overshooting. The bump
            // set in CommitMove shrinks back the same way.
            previewScale +=
                ((grow ? kPreviewGrow : 1.0f) - previewScale) * Clamp01(10 * Time::deltaTime);
            for (Transform* t : ui.futureCards)
                if (t) t->localScale = {previewScale, previewScale, 1};
            // A hint may slide in once its delay is over: an idle window wakes for it then.
            if (Time::time - lastHintTime < hintDelay)
                Engine::ChangeDueAt(Time::RealTimeAtGameTime(lastHintTime + hintDelay));
            else if (!shortBoard && canMove && !GameSeams::Tutorial().IsActive() &&
                     !GameSeams::Menus().NewCardShowing() && completedTutorial &&
                     (KaRemember::Int(kGamesSinceTutorialKey) < kNewPlayerGames ||
                      KaRemember::Int(kRecordRankKey) < kNewPlayerRank))
                StartHint("");
            break;
        }
    }
    if (refreshFuture) ShowFuture();

    // 5. Every card must have its view.
    for (int i = 0; i < gridLength; ++i)
        if (!grid[i].IsEmpty() && !grid[i].tile && InBounds(grid[i].coords))
            Log::Error("TILE NOT FOUND: " + std::to_string(int(grid[i].coords.x)) + ", " +
                       std::to_string(int(grid[i].coords.y)));

    // 6. The move gate.
    if ((!canMove || moveDelay) && rigPreview < 0) return;

    // 7.
    Vec2 d;
    if (!ReadMoveInput(d)) return;
    // A rigPreview of 0 or more passes the gate above even while canMove is off, and the lost
    // state gets this far too, so both are tested again before the board changes.
    if (state == GameState::LOST || !canMove) return;
    CommitMove(d);
}

// Works out the shift on the scratch board, applies it to the real one, tells the views, then
// spawns, tests for the end and saves. The order matters: merged ranks are read from the board
// after the shift, and the end test needs the spawned card in place.
void Pellix::CommitMove(Vec2 d) {
    lastMoveDir = d;
    ShiftResult result = ShiftGrid(grid, d);
    ApplyShiftResult(result);
    lastResult_ = result;

    // Tell every view what happened to its card, from the destination wall backwards.
    const float amount = tweaks.slideMod * previewP;
    bool refused = false;
    int merged[kMaxGridLength];
    int mergedCount = 0;
    std::array<bool, kMaxGridLength> told{};
    std::array<Tile*, kMaxGridLength> views{};
    // All views are looked up before any is told, so a change to a cell's tile during the loop
    // cannot send a later call to the wrong view.
    for (int i = 0; i < kMaxGridLength; ++i) views[i] = TileAt(i);
    for (int k = 0; k < result.totalSlots; ++k) {
        const SlotEffect& e = result.slots[k];
        // Tested before the coordinates become an index into told and views.
        if (e.coords.x < 0 || e.coords.y < 0 || e.coords.x >= kMaxGridSize ||
            e.coords.y >= kMaxGridSize)
            continue;
        const int i = OneDeeMax(e.coords);
        told[i] = true;
        if (views[i]) views[i]->Shift(d, e.move, amount, true);
        // A card stuck against the wall does not count as refused; it must have a cell ahead of it
        // on the board.
        if (e.move == MoveResult::SQUISH && InBounds(e.coords + d) &&
            (e.value == validNope || e.value == 2 * validNope))
            refused = true;
        // MERGE_SQUISH marks the cell that receives the other card, so after the shift its value
        // is already the merged one.
        if (e.move == MoveResult::MERGE_SQUISH && mergedCount < gridSize) merged[mergedCount++] = i;
    }
    // A cell without an effect counts as staying put, the same reading GetEffect gives, so its
    // view is told that.
    for (int i = 0; i < gridLength; ++i)
        if (!told[i] && views[i]) views[i]->Shift(d, MoveResult::SQUISH, amount, true);
    lastMergeCount = mergedCount;

    // Stays -1 when nothing merged, which fails both rank tests below.
    lastHighestMerge = -1;
    for (int m = 0; m < mergedCount; ++m)
        lastHighestMerge = std::max(lastHighestMerge, GetRank(grid[merged[m]].value));
    // Update clears this at the start of its next step, so it lasts for one frame.
    if (refused) didNope = true;

    NewHighestCard();
    const bool madeFinal = lastHighestMerge >= kFinalRank;
    // Two 6144 cards have become 12288, rank 13. No card may follow and no move may be made, and
    // the end test below is skipped as well.
    if (madeFinal) {
        doSpawn = false;
        canMove = false;
        GameSeams::Ending().LockIn();
    }
    if (lastHighestMerge >= 2 && lastHighestMerge < kFinalRank && lastHighestMerge == highestRank)
        for (Slot* s : GetGoldSlots())
            if (Tile* t = dynamic_cast<Tile*>(s->tile)) t->Bounce();

    if (result.changedGrid) {
        previewScale = kPreviewBump;
        // Must run before GameOverTest: the new card can fill the last empty cell and so end the
        // game.
        DoSpawn(&result);
        if (!madeFinal) GameSeams::Sound().PlayMoveSound(Random::Value() < 0.5f);
    } else if (doSpawn) {
        GameSeams::Sound().PlayNope();
    }
    const TutorialSeam& tutorial = GameSeams::Tutorial();
    const bool tutorialAllowsNoSpawn = tutorial.IsActive() && tutorial.AllowsNoSpawn();
    // This call also does the bookkeeping: while a move is left it counts the move, draws the next
    // card and requests a save. Call it once per move. An unchanged board counts only when the
    // tutorial allows it.
    if (!madeFinal && GameOverTest(result.changedGrid, tutorialAllowsNoSpawn))
        EndGamePreCount(false);
    // Rank 12 is the 6144 card, two of which can merge into the last one. LoadGame makes the same
    // test on a stored board.
    if (CountRanks(12) >= 2) GameSeams::Ending().GetReady();

    hasPreview = false;
    ResetPreviews();
    StartRoutine(DelayMove(kMoveDelayAfterMove));
    // Saves at once at 10, 20 and so on, and also clears the request, so the next Update does not
    // save again. Other moves rely on that request.
    if (numMoves % kSaveEveryMoves == 0) SaveGameForReal();
}

}  // namespace pellix
