#pragma once
// A small scene that shows the engine at work: textured, tinted and vertex-coloured quads in
// depth order, moved by routines (`--gallery engine`).
namespace pellix {

class GameObject;

GameObject* BuildFirstScene();

}  // namespace pellix
