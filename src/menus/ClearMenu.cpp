// The clearing page and its undo.
#include "menus/ClearMenu.h"

#include "game/Pellix.h"
#include "menus/ConfirmDeleteMenu.h"
#include "menus/SimpleButton.h"
#include "persistence/Scoreboard.h"
#include "persistence/Stats.h"
#include "text/LocalizedText.h"

namespace pellix {

// One button serves both clearing and undoing, and the static undo flag decides which. Pressing
// "Clear" opens the question, whose "Delete" calls ClearScores and sets the flag; the next press
// calls UndoClear and drops it. Redraw turns the flag into texts and pictures through LookFor.
ClearMenu::Look ClearMenu::LookFor(bool canUndo) {
    if (canUndo)
        return {"MainMenu_Score_Delete_Confirm", "Score_Delete_Undo", "pellix_btn_bigblue",
                "pellix_btn_bigblueDN"};
    return {"MainMenu_Score_Delete_Desc", "MainMenu_Score_Delete_Button", "pellix_btn_bigred",
            "pellix_btn_bigredDN"};
}

void ClearMenu::ClearScores() {
    // The old date has to be kept before either branch below overwrites it.
    undoToDate = Scoreboard::clearDate;
    undo = true;
    // Without a leaderboard the static date is set directly, so clearing works either way.
    if (Scoreboard* board = Pellix::GetLeaderboard())
        board->SetClearDate(DateTime::Now());
    else
        Scoreboard::clearDate = DateTime::Now();
    Stats::ClearAll();
}

void ClearMenu::UndoClear() {
    if (Scoreboard* board = Pellix::GetLeaderboard())
        board->SetClearDate(undoToDate);
    else
        Scoreboard::clearDate = undoToDate;
    Stats::UnclearAll();
    undo = false;
}

void ClearMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    Redraw();
}

void ClearMenu::Redraw() {
    const Look look = LookFor(undo);
    if (fieldLocalizedText) fieldLocalizedText->SetTranslation(look.description);
    if (buttonLocalizedText) buttonLocalizedText->SetTranslation(look.buttonText);
    if (button) {
        button->upTexture = look.up;
        button->downTexture = look.down;
        button->Refresh();
    }
}

void ClearMenu::OnPress(const std::string& pressed) {
    if (pressed == "Clear") {
        if (undo) {
            // The undo comes before the carousel's refresh, which then sees the restored date and
            // a lowered flag.
            UndoClear();
            if (repopulateMore) repopulateMore();
        } else if (ConfirmDeleteMenu* confirm = ConfirmDeleteMenu::Load()) {
            // The carousel is the menu to deactivate, as this page is only a part of it.
            confirm->Activate(moreMenu ? moreMenu : this);
        }
    }
    Redraw();
}

}  // namespace pellix
