#pragma once
// The statistics screen as scene data: the scrolling column of the game counter, the score graph
// and the rank chart with the achievements bar below it, the fixed bar with "Back", and the
// `"stats"` member of script state queries.
namespace pellix {

class GameObject;

// Builds the screen under `root` (the secondary menu scene), where it registers itself.
void BuildStatsMenus(GameObject* root);

}  // namespace pellix
