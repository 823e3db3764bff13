// The leaderboard screen: asking the service for a leaderboard's ranking and showing a page.
#include "menus/LeaderboardMenu.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "input/KavraInput.h"
#include "menus/MenuPaths.h"
#include "menus/SimpleButton.h"
#include "persistence/GooglePlayData.h"
#include "persistence/OnlineNames.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"
#include "util/KaHelp.h"

namespace pellix {
namespace {
// Indexed by int(span_), so the order has to match the LeaderboardSpan values, as does the order
// of spanButtons in Show.
constexpr const char* kSpanNames[] = {"today", "week", "allTime"};

// Without a Localizer the key itself is returned, so a text still appears.
std::string Translate(const std::string& key) {
    Localizer* l = Localizer::I();
    return l ? l->GetTranslation(key) : key;
}
}  // namespace

void LeaderboardMenu::Awake() {
    Menu::Awake();
    RegisterAs(MenuPaths::kLeaderboards);
}

// The flag is shared with the score callbacks, which may outlive this menu. It goes false before
// the base teardown, and a late answer then returns without touching a member.
void LeaderboardMenu::OnDestroy() {
    *alive_ = false;
    Menu::OnDestroy();
}

void LeaderboardMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    page_ = 0;
    Request();
}

// An index outside the list is clamped to its nearest end, which needs a list with at least one
// entry. SpeedRun values are divided by 1000 to get seconds: 3725000 gives 3725 s and the text
// "1:02:05", and a negative value gives "0:00:00". Other leaderboards show the number with commas.
std::string LeaderboardMenu::FormatValue(int board, int64_t value) {
    const auto& list = OnlineNames::Leaderboards();
    const std::string& name = list[size_t(std::clamp(board, 0, int(list.size()) - 1))].name;
    if (name == "SpeedRun") {
        // Hours, minutes and seconds of play.
        const int64_t s = std::max<int64_t>(0, value / 1000);
        char text[32];
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
        return text;
    }
    return KaHelp::AddCommas(std::to_string(value));
}

void LeaderboardMenu::Request() {
    const auto& board = OnlineNames::Leaderboards()[size_t(board_)];
    // Each request takes a new serial, and the callback keeps its own copy. After two quick
    // presses with serials 5 and 6, answer 5 is dropped and the screen stays in its loading state
    // until 6 arrives.
    const int serial = ++request_;
    // Set before Show so that the rows of the previous choice, still held in data_, are hidden,
    // and before the call so that even an immediate answer can clear it.
    loading_ = true;
    Show();
    Online::Service().LoadScores(
        board.id, span_, board.lowerIsBetter, kTopRows,
        [this, serial, alive = alive_](OnlineStatus status, LeaderboardPage page) {
            // The alive test has to come first, because request_ belongs to an object that may
            // already be gone.
            if (!*alive || serial != request_) return;  // an answer to an earlier choice
            loading_ = false;
            status_ = status;
            // A failed request leaves an empty page, so entries of an earlier choice cannot appear
            // under the new title.
            data_ = status == OnlineStatus::Success ? std::move(page) : LeaderboardPage{};
            if (status != OnlineStatus::Success)
                Log::Info(std::string("Leaderboard screen: the service answered ") +
                          OnlineStatusName(status) + "; nothing to show");
            page_ = 0;
            Show();
        });
}

void LeaderboardMenu::Show() {
    const auto& board = OnlineNames::Leaderboards()[size_t(board_)];
    if (title) {
        std::string t = Translate(board.titleKey);
        // The title's number doubles with each rank, starting from 3: rank 1 gives 3, rank 3 gives
        // 12 and rank 13 gives 12288. Titles with rank 0 are left as translated.
        if (board.rank > 0)
            t = Localizer::Replace(t, std::to_string(3 << (board.rank - 1)),
                                   Localizer::I() ? Localizer::I()->GetCurrentLanguage()
                                                  : Language::English);
        title->SetText(t);
    }
    for (int i = 0; i < 3; ++i)
        if (SimpleButton* b = spanButtons[i]) {
            b->upTexture = int(span_) == i ? spanOnPicture : spanOffPicture;
            b->downTexture = b->upTexture + "DN";
            b->Refresh();
        }
    const int shown = int(data_.top.size());
    // Rounds up, so 23 entries make (23 + 9) / 10 = 3 pages; an empty list still counts as one
    // page, which keeps the clamp below valid.
    const int pages = std::max(1, (shown + kRowsPerPage - 1) / kRowsPerPage);
    // PageUp and PageDown change page_ without a check, so this clamp is what keeps it in range.
    // It must come before first is computed from it.
    page_ = std::clamp(page_, 0, pages - 1);
    const int first = page_ * kRowsPerPage;
    bool ownOnPage = false;
    for (int i = 0; i < kRowsPerPage && i < int(rows.size()); ++i) {
        Row& r = rows[size_t(i)];
        const int at = first + i;
        const bool filled = !loading_ && at < shown;
        if (r.root) r.root->SetActive(filled);
        if (!filled) continue;
        const LeaderboardEntry& e = data_.top[size_t(at)];
        // Ownership goes by player id, not by name or rank, and needs hasOwn because data_.own
        // means nothing without it.
        const bool own = data_.hasOwn && e.playerId == data_.own.playerId;
        ownOnPage = ownOnPage || own;
        if (r.highlight) r.highlight->gameObject()->SetActive(own);
        if (r.rank) r.rank->SetText(std::to_string(e.rank));
        if (r.name) r.name->SetText(e.displayName);
        if (r.value) r.value->SetText(FormatValue(board_, e.value));
    }
    // The player's own row below the page when it is elsewhere.
    const bool ownRow = !loading_ && data_.hasOwn && !ownOnPage && int(rows.size()) > kRowsPerPage;
    // The extra row sits at index kRowsPerPage, just after the page's rows. It also appears when
    // the player is among the loaded entries but on another page: at rank 14 it shows under page 1
    // and goes away on page 2.
    if (ownRow) {
        Row& r = rows[size_t(kRowsPerPage)];
        if (r.highlight) r.highlight->gameObject()->SetActive(true);
        if (r.rank) r.rank->SetText(std::to_string(data_.own.rank));
        if (r.name) r.name->SetText(data_.own.displayName);
        if (r.value) r.value->SetText(FormatValue(board_, data_.own.value));
    }
    if (int(rows.size()) > kRowsPerPage && rows[size_t(kRowsPerPage)].root)
        rows[size_t(kRowsPerPage)].root->SetActive(ownRow);
    if (ellipsis) ellipsis->SetActive(ownRow);
    if (emptyText) {
        emptyText->gameObject()->SetActive(!loading_ && shown == 0);
        // An empty ranking and a failed request both give zero entries; status_ tells them apart.
        emptyText->SetText(Translate(status_ == OnlineStatus::Success ? "Online_Empty"
                                                                       : "Online_Unavailable"));
    }
    if (pageText)
        pageText->SetText(shown == 0 ? "" : std::to_string(page_ + 1) + " / " +
                                                std::to_string(pages));
    if (pageUp) pageUp->gameObject()->SetActive(page_ > 0);
    if (pageDown) pageDown->gameObject()->SetActive(page_ + 1 < pages);
}

void LeaderboardMenu::Update() {
    Menu::Update();
    if (!activated || CameraMoving()) return;
    using Kavra::KavraInput;
    // Back returns early, so a frame that leaves the screen does not also ask for another
    // leaderboard.
    if (BackKeyDown() || KavraInput::IsActionDown("Menu/Back")) {
        OnPress("Back");
        return;
    }
    if (KavraInput::IsActionTriggered("Menu/CategoryLeft")) OnPress("PrevBoard");
    if (KavraInput::IsActionTriggered("Menu/CategoryRight")) OnPress("NextBoard");
}

void LeaderboardMenu::OnPress(const std::string& button) {
    const int boards = int(OnlineNames::Leaderboards().size());
    if (button == "Back") {
        GoBack();
    } else if (button == "PrevBoard" || button == "NextBoard") {
        // Stepping back adds boards - 1 instead of subtracting 1, which keeps the remainder from
        // going negative: with 5 leaderboards, 0 goes to (0 + 4) % 5 = 4.
        board_ = (board_ + (button == "NextBoard" ? 1 : boards - 1)) % boards;
        Request();
    } else if (button == "Today" || button == "Week" || button == "AllTime") {
        span_ = button == "Today"  ? LeaderboardSpan::Today
                : button == "Week" ? LeaderboardSpan::Week
                                   : LeaderboardSpan::AllTime;
        Request();
    } else if (button == "PageUp" || button == "PageDown") {
        // Turning a page only redraws the entries already loaded; no request is sent.
        page_ += button == "PageDown" ? 1 : -1;
        Show();
    }
}

nlohmann::json LeaderboardMenu::State() const {
    auto top = nlohmann::json::array();
    // Lists every loaded entry, not just the visible page. While loading is true these are still
    // the entries of the previous answer.
    for (const LeaderboardEntry& e : data_.top)
        top.push_back({{"rank", e.rank},
                       {"name", e.displayName},
                       {"value", e.value},
                       {"own", data_.hasOwn && e.playerId == data_.own.playerId}});
    nlohmann::json j{{"board", OnlineNames::Leaderboards()[size_t(board_)].name},
                     {"span", kSpanNames[int(span_)]},
                     {"page", page_},
                     {"loading", loading_},
                     {"rows", top},
                     {"own", nullptr}};
    if (data_.hasOwn) j["own"] = {{"rank", data_.own.rank}, {"value", data_.own.value}};
    return j;
}

}  // namespace pellix
