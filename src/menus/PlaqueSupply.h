#pragma once
// The high-score plaques of the "more" carousel: one record per game on the high-score board
// (and the game just played when it did not make the board), best first with the game just
// played in front; three plaques are reused for the record under the strip and its neighbours.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace pellix {

class Plaque;
class Transform;

class PlaqueSupply : public Component {
public:
    struct PlaqueInfo {
        std::string name;
        std::array<int, 16> layout{};  // the final board's card values
        int score = 0;
        bool isRecap = false;  // the game that has just ended
        std::string totalTime;
    };
    static constexpr float kHidden = 2000;  // plaques not in use wait here

    std::vector<Plaque*> plaques;  // three, made by the scene
    std::vector<PlaqueInfo> info;
    float plaqueSpacing = 600;  // set by the carousel from the view's width
    float restY = 0;            // the plaques' height on the strip, set by the layout

    PlaqueSupply() { frameCalls = false; }

    // Gathers the records, moves the plaques under `parent`; returns the number of records.
    int ShowPlaques(Transform* parent, bool isRecap);
    // Places the plaques for the strip's offset; the record under it, or none.
    const PlaqueInfo* SetPosition(float curPos);
    void HidePlaques();
    // The plaque showing the record under the last position, or none.
    Plaque* CurrentPlaque() const;
    int count() const { return int(info.size()); }
    // Orders records best first; the game just played, when given, goes to the front.
    static void Order(std::vector<PlaqueInfo>& infos);

private:
    int oldIndex_ = -1;
};

}  // namespace pellix
