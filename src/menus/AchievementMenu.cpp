// The achievement screen: the signed-in player's unlocks from the service, shown on the grid.
#include "menus/AchievementMenu.h"

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "input/KavraInput.h"
#include "menus/MenuPaths.h"
#include "persistence/OnlineNames.h"
#include "presentation/PaletteSwapper.h"
#include "presentation/TwoDeeSprite.h"
#include "text/LetterSpacer.h"
#include "text/Localizer.h"

namespace pellix {
namespace {
// Lays the service's unlock records over the game's own achievement list. Activate draws the grid
// at once and asks the service; the answer replaces records_ and Show draws again. Show and State
// both find a record by its id, so the order of the answer does not matter, while cells and the
// game's list are paired by index. Place only moves the cells and can run apart from the loading.
constexpr float kWideCell = 170;  // a cell's share of a wide view's width

// Without a Localizer the screen still works: the language falls back to English, and Translate
// gives back the key itself.
Language Current() {
    Localizer* l = Localizer::I();
    return l ? l->GetCurrentLanguage() : Language::English;
}
std::string Translate(const std::string& key) {
    Localizer* l = Localizer::I();
    return l ? l->GetTranslation(key) : key;
}
// The local date of an unlock, as the statistics write dates: year-month-day.
std::string DateText(int64_t ms) {
    // The service counts in milliseconds, time_t here in seconds. A date such as 2024-03-09 takes
    // ten characters and the terminator, so it fits the buffer.
    const std::time_t t = std::time_t(ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
}  // namespace

void AchievementMenu::Awake() {
    Menu::Awake();
    RegisterAs(MenuPaths::kAchievements);
}

// A pending request holds its own copy of the alive_ pointer, so the flag outlives the menu and
// tells a late answer to stop.
void AchievementMenu::OnDestroy() {
    *alive_ = false;
    Menu::OnDestroy();
}

int AchievementMenu::Columns(float width) {
    // The division is cut to a whole number before the limits apply: 1000 units give 5 columns,
    // 600 give 3 and so 4, 1360 give 8 and so 7.
    return std::clamp(int(width / kWideCell), 4, 7);
}

void AchievementMenu::Place(float viewWidth) {
    const int columns = Columns(viewWidth);
    const int count = int(cells.size());
    // Rounds up, so 10 cells in 4 columns make 3 rows. With the default grid, five rows need a
    // step of (380 + 440 - 96) / 4 = 181 instead of 200, which puts the last date line exactly on
    // gridBottom.
    const int rows = (count + columns - 1) / columns;
    // Rows close up when the view is short, down to the cells' own height.
    const float step =
        rows > 1 ? std::min(cellHeight, (gridTop - gridBottom - kCellBelow) / float(rows - 1))
                 : cellHeight;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, col = i % columns;
        // The last row is centred when it is short.
        const int inRow = std::min(columns, count - row * columns);
        // Centres the row on x = 0: three cells 150 wide stand at -150, 0 and 150. Reading from
        // the right flips the sign, so the first cell stands at 150.
        const float x =
            (float(col) - float(inRow - 1) / 2) * cellWidth * (rightToLeft ? -1.0f : 1.0f);
        if (cells[size_t(i)].root)
            cells[size_t(i)].root->transform.localPosition = {x, gridTop - float(row) * step, 0};
    }
}

void AchievementMenu::Activate(Menu* deactivate) {
    Menu::Activate(deactivate);
    // Every activation takes a new number, so an answer to an earlier visit cannot replace that of
    // the latest one.
    const int serial = ++request_;
    loading_ = true;
    // Records from an earlier visit stay on the cells until the answer comes; only the count is
    // blank meanwhile.
    Show();
    Online::Service().LoadAchievements(
        [this, serial, alive = alive_](OnlineStatus status, std::vector<AchievementRecord> r) {
            // The flag has to be tested first, as request_ belongs to a menu that may be gone.
            if (!*alive || serial != request_) return;
            loading_ = false;
            records_ = status == OnlineStatus::Success ? std::move(r)
                                                       : std::vector<AchievementRecord>{};
            if (status != OnlineStatus::Success)
                Log::Info(std::string("Achievement screen: the service answered ") +
                          OnlineStatusName(status) + "; every achievement shows locked");
            Show();
        });
}

void AchievementMenu::Show() {
    const auto& list = OnlineNames::Achievements();
    int unlocked = 0;
    for (size_t i = 0; i < cells.size() && i < list.size(); ++i) {
        const auto& a = list[i];
        Cell& c = cells[i];
        auto it = std::find_if(records_.begin(), records_.end(),
                               [&](const AchievementRecord& r) { return r.id == a.id; });
        // An achievement the service does not mention counts as locked. Only when this is true may
        // the record be read, as for the date below.
        const bool open = it != records_.end() && it->unlocked;
        unlocked += open;
        if (c.picture) {
            c.picture->color.a =
                open ? 1.0f : PaletteSwapper::isNightMode() ? kLockedAlphaNight : kLockedAlpha;
            c.picture->Commit();
        }
        if (c.padlock) c.padlock->gameObject()->SetActive(!open);
        if (c.title) {
            std::string t = Translate(a.titleKey);
            // Only titles with a positive value have a number put into them.
            if (a.value > 0) t = Localizer::Replace(t, std::to_string(a.value), Current());
            c.title->SetText(t);
        }
        if (c.date) c.date->SetText(open ? DateText(it->unlockedMs) : Translate("Online_Locked"));
    }
    if (countText)
        countText->SetText(loading_ ? "" : std::to_string(unlocked) + " / " +
                                                std::to_string(list.size()));
}

void AchievementMenu::Update() {
    Menu::Update();
    if (!activated || CameraMoving()) return;
    // Both sources share one condition, so a press that reports through both goes back once.
    if (BackKeyDown() || Kavra::KavraInput::IsActionDown("Menu/Back")) OnPress("Back");
}

void AchievementMenu::OnPress(const std::string& button) {
    if (button == "Back") GoBack();
}

// Reads the list and the records but not the cells, so it also answers without a layout; a locked
// achievement has a null date.
nlohmann::json AchievementMenu::State() const {
    auto list = nlohmann::json::array();
    for (const auto& a : OnlineNames::Achievements()) {
        auto it = std::find_if(records_.begin(), records_.end(),
                               [&](const AchievementRecord& r) { return r.id == a.id; });
        const bool open = it != records_.end() && it->unlocked;
        list.push_back({{"name", a.name},
                        {"unlocked", open},
                        {"date", open ? nlohmann::json(DateText(it->unlockedMs)) : nullptr}});
    }
    return {{"loading", loading_}, {"list", list}};
}

}  // namespace pellix
