#pragma once
// A small scene that shows the engine at work: textured, tinted and vertex-coloured quads in
// depth order, moved by routines. The game replaces it as the start scene.
namespace pellix {

class GameObject;

GameObject* BuildFirstScene();

}  // namespace pellix
