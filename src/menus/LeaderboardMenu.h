#pragma once
// Our leaderboard screen: one leaderboard at a time (arrows, Q/E or the shoulder buttons go
// through all of them), ranked for today, this week or all time, the best fifty in pages of
// ten with ranks, names and values, and the signed-in player's own row highlighted, shown
// below the page when it is not on it.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/OnlineService.h"
#include "menus/Menu.h"

namespace pellix {

class LetterSpacer;
class TwoDeeSprite;

class LeaderboardMenu : public Menu {
public:
    static constexpr int kTopRows = 50;
    static constexpr int kRowsPerPage = 10;

    struct Row {
        GameObject* root = nullptr;
        TwoDeeSprite* highlight = nullptr;
        LetterSpacer* rank = nullptr;
        LetterSpacer* name = nullptr;
        LetterSpacer* value = nullptr;
    };
    std::vector<Row> rows;  // kRowsPerPage, then the player's own row
    LetterSpacer* title = nullptr;
    LetterSpacer* pageText = nullptr;
    LetterSpacer* emptyText = nullptr;
    GameObject* ellipsis = nullptr;  // between the page and the player's own row
    SimpleButton* spanButtons[3] = {};  // "Today", "Week", "AllTime"
    SimpleButton* pageUp = nullptr;
    SimpleButton* pageDown = nullptr;
    std::string spanOnPicture = "pellix_btn_bigorange", spanOffPicture = "pellix_btn_bigblue";

    LeaderboardMenu() {
        focusNavigation = true;
        moveDir = {0, 1, 0};
    }
    void Awake() override;
    void Update() override;
    void Activate(Menu* deactivate) override;
    void OnDestroy() override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "LeaderboardMenu"; }

    // Formats a value of the leaderboard at `board` for its column.
    static std::string FormatValue(int board, int64_t value);
    nlohmann::json State() const;

private:
    void Request();
    void Show();
    int board_ = 0;
    LeaderboardSpan span_ = LeaderboardSpan::AllTime;
    int page_ = 0;
    int request_ = 0;
    bool loading_ = false;
    OnlineStatus status_ = OnlineStatus::Success;
    LeaderboardPage data_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for answers arriving late
};

}  // namespace pellix
