#pragma once
// The tutorial as scene data: the resource "Tutorial" with its pages "010Welcome" … "150Next",
// each holding the translated texts it shows above ("TextTop") and below ("TextBottom") the
// board, or its congratulation ("congrats"); a layout component keeps them clear of the cards.
namespace pellix {

class GameObject;

// Registers the builder of the resource "Tutorial" (built under the controller's board).
void RegisterTutorialScene();
// Builds the tutorial object (tests call it directly).
GameObject* BuildTutorial();

}  // namespace pellix
