#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"
#include "game/player/i_interactive_object.h"

namespace engine {
class Outline;
struct Sprite;
}  // namespace engine

namespace game {

class MonitorEventsReciever;

// A monitor station in the world. Used, it opens the monitor panel with its
// text and the parts it asks for; a station gated by a quest shows its blocked
// text instead (and may start that quest), and a station linked to a keypad
// or a door handle shows that lock's code. A station whose set-up cannot work
// (its gating quest is not in the book, its slider has no receiver, its
// receiver's code is beyond the slider) says so once and stays inert.
class MonitorController : public engine::Component, public IInteractiveObject {
 public:
  std::string popUpName;
  bool blocked = false;
  bool unblockFromStartQuest = false;
  std::string blockedPopUpName;
  std::string unblockQuestName;
  bool startUnblockQuestAfterUse = true;
  std::shared_ptr<engine::Sprite> sprite;
  bool startWithSlider = false;
  bool startWithButton = false;
  bool startWithImage = false;
  bool startWithRGBCode = false;
  engine::Ref<engine::GameObject> codeGenerator;
  engine::Ref<engine::Outline> outline;
  engine::UiEvent<std::int32_t> callbackFunctionForSlider;
  engine::UiEvent<std::string, std::string> questStartIvent;  // (colour code, digit code)
  engine::UiEvent<> callbackFunctionForButton;
  engine::UiEvent<> useEvent;

  void Use() override;
  bool CheckForUnblock() const;
  void EnableOutline();
  void DisableOutline();
  // False once the station has found its set-up broken; it then does nothing.
  bool Working();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void CheckSetup();
  void Refuse(const std::string& why);
  std::string HintText(const std::string& name) const;

  bool checked_ = false;
  bool inert_ = false;
};

}  // namespace game
