#pragma once
// The "clear scores" page of the "more" carousel: offers the clearing (through the delete
// question) and, right after one, its undo, which restores the clear date before it and the
// statistics. The undo lasts while the application runs.
#include <functional>
#include <string>

#include "menus/Menu.h"
#include "util/DateTime.h"

namespace pellix {

class LocalizedText;

class ClearMenu : public Menu {
public:
    static inline bool undo = false;
    static inline DateTime undoToDate;

    Menu* moreMenu = nullptr;  // the carousel this page belongs to
    LocalizedText* fieldLocalizedText = nullptr;
    LocalizedText* buttonLocalizedText = nullptr;
    SimpleButton* button = nullptr;
    // The carousel's refresh after an undo (Populate(false), SetIndex(minIndex), one update);
    // installed by the carousel.
    std::function<void()> repopulateMore;

    ClearMenu() { namedInState = false; }
    void Activate(Menu* deactivate) override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "ClearMenu"; }

    // The texts and pictures of the page for the undo state.
    struct Look {
        const char* description;
        const char* buttonText;
        const char* up;
        const char* down;
    };
    static Look LookFor(bool canUndo);
    // What "Delete" in the question does: remember the clear date to undo to, clear.
    static void ClearScores();
    // What "Clear" does while an undo is possible: the date before the last clearing returns.
    static void UndoClear();

private:
    void Redraw();
};

}  // namespace pellix
