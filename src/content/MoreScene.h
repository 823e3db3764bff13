#pragma once
// The "more" carousel as scene data: its bars, headers and buttons, the three score plaques,
// the clearing page and the option page; a layout component keeps the bars on the view's edges.
namespace pellix {

class GameObject;

// Builds the carousel under `root` (the secondary menu scene), where it registers itself.
void BuildMoreMenus(GameObject* root);

}  // namespace pellix
