#pragma once
// "Clear every high score?": "Delete" clears the scores and statistics (the clearing page can
// undo it); every button then returns. Registered as "Menus/ConfirmDelete".
#include "menus/ConfirmMenu.h"

namespace pellix {

class ConfirmDeleteMenu : public ConfirmMenu {
public:
    void Awake() override;
    void Update() override;
    void OnPress(const std::string& button) override;
    const char* MenuName() const override { return "ConfirmDeleteMenu"; }
    static ConfirmDeleteMenu* Load();
};

}  // namespace pellix
