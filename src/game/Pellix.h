#pragma once
// The game controller: owns the board and its scratch copy, the card-view pool and the shuffle
// bags, and holds the session state other subsystems read. This header carries the board rules
// (cells, the shift and merge rule, the deck, ranks and scores, the game-over test); they are
// implemented in PellixBoard.cpp, PellixShift.cpp, PellixDeck.cpp and PellixScoring.cpp and
// need no scene, no drawing and no other subsystem.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "game/BoardGeometry.h"
#include "game/GameState.h"
#include "game/MoveResult.h"
#include "game/Slot.h"
#include "game/SlotType.h"
#include "util/DateTime.h"
#include "util/KaSingleton.h"
#include "util/PseudoList.h"

namespace pellix {

class CardView;
class Confetti;
class FinalStamp;
class GameObject;
class LetterSpacer;
class MainMenu;
class MidgameMenu;
class SimpleButton;
class Tile;
class Transform;
class TwoDeeSprite;
class Score;
class Scoreboard;

// The board's shape, coordinates and rank arithmetic come from BoardGeometry.
class Pellix : public KaSingleton<Pellix>, public BoardGeometry {
public:
    static constexpr int kMaxTiles = 20;
    static constexpr int kMaxSupportedTiles = 12;  // a card of rank 13 ends the game

    using Grid = std::array<Slot, kMaxGridLength>;

    // Rule settings of a game mode. Construction defaults; the game's own values are authored
    // in content/GameModes.
    struct Settings {
        int kStartSize = 4;
        int kStartSpawnNumbers = 9;
        int kNumberRandomness = 4;
        int kSpecialRareness = 20;
        int kSpecialDemotion = 3;
        bool spawnPowerups = true;
        int kPowerupDelay = 10;
        int kPowerupDelayInit = 10;
        bool onlyMergeSame = false;
        bool multiplayer = false;
    };

    struct Mode {
        std::string name;
        SimpleButton* button = nullptr;
        Settings settings;
    };

    // One cell's part of a move, keyed by the card's cell before the move.
    struct SlotEffect {
        Vec2 coords;
        MoveResult move = MoveResult::SQUISH;
        int value = 0;
    };

    // A whole move: effects ordered from the destination wall, so applying them in order always
    // vacates a cell before the card behind it moves in.
    class ShiftResult {
    public:
        Vec2 moveDir;
        std::array<SlotEffect, kMaxGridLength + 1> slots{};
        int totalSlots = 0;
        int emptySlots = 0;  // empty or vacated cells after the move
        bool changedGrid = false;
    };

    // What the next-card preview shows: one plain card (1, 2, 3) or up to three bonus values.
    struct FuturePreview {
        struct Card {
            bool active = false;
            Vec3 position;
            bool showNumber = false;
            int numberRank = 0;  // rank whose number picture the card shows
        };
        std::string_view background;  // picture of card 0 (a name of the atlas's table)
        std::array<Card, 3> cards;
    };

    // ---- Static session state ----
    // One record, so that ResetStatics() restores every field (tests start from it); a new
    // static field goes in here, with a reference of its name below. The board's shape lives in
    // BoardGeometry::Shape the same way.
    struct SessionState {
        GameState state = GameState::MENU;
        Settings settings;  // the played mode's, copied at creation
        bool canMove = false;
        bool doSpawn = true;
        int numMoves = 0;
        Vec2 lastMoveDir;
        int spawnAmount = 1;
        int powerupDelay = 0;
        bool disableGold = false;
        bool noGold = false;
        int score = 0;
        int highestRank = 0;
        DateTime finishTime;
        // Shared with menus, tutorial and views.
        float previewP = 0;
        bool tempDisableFlick = false;
        bool refreshPreview = false;
        int validNope = -1;
        bool didNope = false;
        int lastHighestMerge = -1;
        bool completedTutorial = false;
        Vec3 bottomLeft, topRight;
        int curScoreIndex = -1;
        int numRecords = 0;
        bool scoreRecord = false, rankRecord = false;
        std::array<int, 13> mostRecords{};
        int numGames = 0;
        std::vector<Tile*> newCards;
        // The position was set up by a script (tests, bug reports): nothing of it is recorded.
        bool arranged = false;
    };
    static SessionState session;
    static inline GameState& state = session.state;
    static inline Settings& settings = session.settings;
    static inline bool& canMove = session.canMove;
    static inline bool& doSpawn = session.doSpawn;
    static inline int& numMoves = session.numMoves;
    static inline Vec2& lastMoveDir = session.lastMoveDir;
    static inline int& spawnAmount = session.spawnAmount;
    static inline int& powerupDelay = session.powerupDelay;
    static inline bool& disableGold = session.disableGold;
    static inline bool& noGold = session.noGold;
    static inline int& score = session.score;
    static inline int& highestRank = session.highestRank;
    static inline DateTime& finishTime = session.finishTime;
    static inline bool& arranged = session.arranged;
    // Every static of the controller back to its default: the session record, the board's
    // shape, the last counted game and the high-score list.
    static void ResetStatics();

    // ---- Instance state ----
    Grid grid;
    Grid scratchGrid;
    std::array<CardView*, kMaxTiles> tiles{};  // the view pool, filled at creation
    std::vector<Mode> modes;
    PseudoList<int> numbers;
    PseudoList<int> special;
    // The card views of 3 or more, for the voices to pick a speaker from (randomness 1). It
    // shuffles with the voices' generator, so sound never shifts the deal.
    PseudoList<CardView*> randomCards{1};
    int futureValue = 0;
    FuturePreview futurePreview;  // set with every prediction
    bool refreshFuture = false;   // the preview has changed and is to be redrawn
    int SPAWNHACK = 0;            // test aid: every new ordinary card gets this rank
    bool kVerbose = false;        // log every effect of every shift computation
    bool desireToSave = false;
    bool refreshTiles = false;

    // ---- Session: scene configuration ----
    struct Tweaks {
        float slideMod = 8;  // gain from the drag amount to the card views' slide
    };
    // The scene objects the controller drives. Any of them may be missing (tests, headless
    // tools): the controller then skips what it would show there.
    struct UI {
        LetterSpacer* info = nullptr;       // the score line
        LetterSpacer* done = nullptr;       // the game-over title
        LetterSpacer* swipeText = nullptr;  // the hint line
        Transform* swipeTrans = nullptr;
        std::array<Transform*, 3> futureCards{};
        std::array<TwoDeeSprite*, 3> futureSprite{};
        std::array<TwoDeeSprite*, 3> futureNumber{};
        GameObject* board = nullptr;  // parent of every cell and card view
        GameObject* outline = nullptr;
        GameObject* outlineShort = nullptr;
        Confetti* confetti = nullptr;
        MainMenu* mainMenu = nullptr;  // the title screen (set by the menu itself)
        MidgameMenu* midMenu = nullptr;
    };
    struct Templates {
        GameObject* slotTemplate = nullptr;  // a cell background
        GameObject* tileTemplate = nullptr;  // a card view
        GameObject* stampTemplate = nullptr;
    };

    Tweaks tweaks;
    UI ui;
    Templates templates;
    std::vector<std::string> hints;  // localization keys of the idle hints
    float hintDelay = 30;
    std::array<FinalStamp*, kMaxGridLength> stamps{};
    GameObject* inactive = nullptr;
    bool moveDelay = false;
    float previewScale = 1;
    int doHintIndex = -1;
    double lastHintTime = 0;
    bool hintAppear = false;
    bool counting = false, counted = false, countFaster = false;
    // Move input and preview.
    float previewX = 0, previewY = 0;
    bool sliding = false, isStickMoving = false, justSentWithStick = false;
    bool hasPreview = false;  // saveResult holds the current preview's shift
    ShiftResult saveResult;
    float rigPreview = -1;
    // The cells merged and refused by the last committed move (for reactions and tests).
    int lastMergeCount = 0;

    // ---- Session: state shared with menus, tutorial and views (in SessionState) ----
    static inline float& previewP = session.previewP;
    static inline bool& tempDisableFlick = session.tempDisableFlick;
    static inline bool& refreshPreview = session.refreshPreview;
    static inline int& validNope = session.validNope;
    static inline bool& didNope = session.didNope;
    static inline int& lastHighestMerge = session.lastHighestMerge;
    static inline bool& completedTutorial = session.completedTutorial;
    static inline Vec3& bottomLeft = session.bottomLeft;
    static inline Vec3& topRight = session.topRight;
    static inline int& curScoreIndex = session.curScoreIndex;
    static inline int& numRecords = session.numRecords;
    static inline bool& scoreRecord = session.scoreRecord;
    static inline bool& rankRecord = session.rankRecord;
    static inline std::array<int, 13>& mostRecords = session.mostRecords;
    static inline int& numGames = session.numGames;
    static inline std::vector<Tile*>& newCards = session.newCards;
    static Score* curScore();  // the last counted game's result, or none
    static void ClearCurrentScore();
    // Lock titles of the final board, by rank.
    static const char* LockTitle(int rank);
    // The lowest rank of which more than seven cards are on the board (a lock), or 0.
    int LockRank() const;
    // The final board's title: its lock title, else the translated "no moves" title.
    std::string GameOverTitle() const;

    Pellix();
    ~Pellix() override;

    // ---- Session: engine hooks ----
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // ---- Session: game flow ----
    void StartGame(bool populate);
    void AllowPause(bool flag);
    void EndGame() { ExitGame(false); }
    void ExitGame(bool pause);
    Routine DelayMove(float t);
    static int GetTargetFrameRate();
    static void CloudUpdatedEvent(const std::vector<std::string>& keys);
    static Scoreboard* GetLeaderboard();
    static void InitLeaderboard();
    void RefreshAll();
    // Commits a move in direction `d` (the per-frame step calls it when input decides).
    void CommitMove(Vec2 d);

    // ---- Session: hints ----
    void DoHint(const std::string& text);
    // Where the hint line rests (the layout moves it when the window changes shape).
    void SetHintHome(Vec3 localPosition);
    Routine HintAppear(std::string text);
    void HideHint();
    Routine HideHintCo();

    // ---- Session: move input and preview ----
    void ResetPreviews();
    void RigPreview(float p);
    void UnrigPreview();
    // Reads this frame's input; true with `outDir` when a move is committed.
    bool ReadMoveInput(Vec2& outDir);
    void ShowPreview();

    // Sets up a position for tests and bug reports: `cells` in the order of the state's
    // "cells" (x + 4 y), `next` the next card (0 or less: drawn). The game is marked arranged
    // and records nothing; false (and a line in the log) when the cells do not make a board.
    bool ArrangeBoard(const std::vector<int>& cells, int next);

    // ---- Session: saved game ----
    static bool InProgress();
    static void SetInProgress(bool flag);
    void SaveGame() { desireToSave = true; }
    void SaveGameForReal();
    void LoadGame();
    // Former store layout to the current one (start-up runs it once after an update).
    static void MigrateSavedGame(const std::string& previousVersion);

    // ---- Session: end of the game ----
    void NewHighestCard();
    void EndGamePreCount(bool justLoaded);
    Routine CountScore(bool instant);
    Routine StopGame();
    static void SaveScore();

    // The view of cell `index`, when it is a card view of the game.
    Tile* TileAt(int index) const;
    // Draws the next-card preview from `futurePreview`.
    void ShowFuture();
    const ShiftResult& lastResult() const { return lastResult_; }

    // ---- Cells (coordinates: BoardGeometry) ----
    Slot& GetSlot(int x, int y) { return grid[OneDeeMax(x, y)]; }
    Slot& GetSlot(Vec2 coords) { return grid[OneDeeMax(coords)]; }

    // ---- Board set-up ----
    void SetGridSize(int size);
    void ShowGrid(bool flag);
    // Hollows the board: only the bottom and top rows stay on it, the rows between fade out.
    void DisableCenter(bool flag);

    // ---- Queries (read-only) ----
    std::vector<Slot*> GetSlotsOfType(SlotType type);
    std::vector<Slot*> GetEmptySlots() { return GetSlotsOfType(SlotType::EMPTY); }
    int CountSlotsOfType(SlotType type) const;
    int CountTiles() const;
    int CountRanks(int rank) const;
    std::vector<Slot*> GetSlotsWithRank(int rank);
    int GetHighestRank() const;
    bool AdjacentRanks(int rank) const;
    std::vector<int> GetBoard() const;
    Slot* GetRandomRankedSlot();

    // ---- Shift and merge ----
    ShiftResult ShiftGrid(const Grid& board, Vec2 moveDir);
    ShiftResult ShiftGrid(const Grid& board, Vec2 moveDir, Vec2 pusher);
    ShiftResult ShiftGrid(const Grid& board, Vec2 moveDir, std::span<const Vec2> pushers);
    void EffectSlot(ShiftResult& result, Vec2 coords, int value, MoveResult move);
    static int GetEffectIndex(const ShiftResult& result, Vec2 coords);
    static SlotEffect GetEffect(const ShiftResult& result, Vec2 coords);
    static bool IsEffectedSlot(const ShiftResult& result, const Slot& slot);
    static bool IsEffectedAndMoving(const ShiftResult& result, const Slot& slot);
    // Applies one effect; true only when a merge happened.
    static bool ApplyShift(const SlotEffect& effect, Slot& curSlot, Slot& nextSlot, bool wrap);
    // Applies a whole result to the board; wrapping cards land after the cells they enter have
    // been vacated. Returns the number of merges.
    int ApplyShiftResult(const ShiftResult& result);

    // ---- Deck and spawning ----
    void CreateBags();
    int GetNextValue();
    void PredictFuture(int riggedValue);
    static FuturePreview GetFuturePreview(int value);
    std::vector<Slot*> GetSpawnSlots(Vec2 moveDir, const ShiftResult* shift);
    // The same into `out` (cleared first), which keeps its memory from one move to the next.
    void GetSpawnSlots(Vec2 moveDir, const ShiftResult* shift, std::vector<Slot*>& out);
    bool DoSpawn(const ShiftResult* shift);
    int FindGold();
    std::vector<Slot*> GetGoldSlots();
    // First free view of the pool, in use from now on; none (and an error line) when all are.
    static CardView* SpawnTile();
    CardView* TakeTile();
    static void HideTile(CardView* tile);

    // ---- Ranks, scores and game over ----
    int BoardScore() const;  // the sum of the cards' scores on the board now
    void RecountScore();     // score = BoardScore()
    bool FindHighestRank();
    // Whether some direction changes the board or leaves an empty cell.
    bool AnyMoveLeft();
    // The decision after a committed move. While moves are left it refreshes the highest-card
    // marks and, when the move counts (it changed the board, or `countUnchanged`), counts it,
    // predicts the next card and requests a save; returns false. With no move left it refreshes
    // the marks, notes `finishTime` and returns true: the game is over.
    bool GameOverTest(bool changedBoard, bool countUnchanged);

private:
    using EffectTable = std::array<int8_t, kMaxGridLength>;
    // Records an effect; `table` (when given) maps cells to their effects and is kept current.
    void RecordEffect(ShiftResult& result, EffectTable* table, Vec2 coords, int value,
                      MoveResult move);
    Slot& Scratch(Vec2 coords) { return scratchGrid[OneDeeMax(coords)]; }
    using CellList = std::array<int8_t, kMaxGridLength>;
    // The whole-board pusher order for a direction, as cell indices: from the destination wall
    // backwards.
    static int PusherOrder(Vec2 moveDir, CellList& out);
    ShiftResult Shift(const Grid& board, Vec2 moveDir, std::span<const int8_t> pushers,
                      bool wholeBoard);
    // Per cell, for one direction on the current board shape: the next cell along the move
    // (-1 at the wall) and the cell Wrap leads to.
    struct Steps {
        CellList next, wrapTo;
        bool valid = false;
        int gridSize = 0;
        bool shortBoard = false, disableCenter = false;
    };
    static const Steps& StepsFor(Vec2 moveDir);
    void LogEffect(int pass, MoveResult move, Vec2 coords, bool offBoard) const;
    void RegisterState();
    Vec2 PreviewDir() const;
    void StartHint(const std::string& text);
    ShiftResult lastResult_;
    bool infoCleared_ = false;
    int recordRankAtStart_ = 0;  // "RecordRank" before this game, for the count's records
    float shownPreviewP_ = 0;    // the drag amount the views were last told
    RoutineId hintRoutine_ = 0;
    std::vector<Slot*> spawnLanes_;  // DoSpawn's candidate cells, kept between moves
    Vec3 hintHome_;
    bool hasHintHome_ = false;
};

// Outside the class: the record's defaults need the class complete.
inline Pellix::SessionState Pellix::session;

}  // namespace pellix
