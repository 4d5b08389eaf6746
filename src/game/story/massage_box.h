#pragma once

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector2.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/framework/singletone.h"

namespace game {

// The HUD's message box: shows one message at a time with an opening and a
// closing animation, holds it for its time, stops its clock while a
// full-screen panel is open, and ends early when the player taps it during a
// dialog. Its object is active exactly while it shows a message, which is what
// the HUD's message list waits on before it hands over the next one.
class MassageBox : public Singletone<MassageBox> {
 public:
  engine::Ref<engine::Image> image;  // the child "Image"
  engine::Ref<engine::Text> text;    // the child "Text"
  // "Show" and "Hide" (bools); "Default" (closed) and "MassageShow" (opening).
  engine::Ref<engine::Animator> animator;
  bool skipThisBlock = false;  // a tap during a dialog: end this message now
  bool pauseMassage = false;   // a full-screen panel is open

  // Binds the parts and closes the box; the HUD calls it once at its start.
  void StartInit();
  void ShowMassage(std::shared_ptr<engine::Sprite> sprite = nullptr,
                   const std::string& massage = "", float time = 3.0f);
  // The pause and help panels, and the enemies' knowledge when a panel opens,
  // stop the message's clock and hide it; the matching call brings it back.
  void PauseMassage();
  void UnPauseMassage();

  // Whether a message is on screen (the box's object is active).
  bool Busy() const;

 private:
  engine::Routine ShowCor(float time);
  bool StateIs(const char* name);
  void SetContentAlpha(float alpha);
  void SetBoolPulse(const char* name, bool value);
  void LayOutText(bool withPicture);

  engine::RoutineHandle showCor_;
  // The text's authored place (beside the picture), and how far its left edge
  // moves over the picture's place when a message has none.
  engine::Vector2 textPosition_, textSize_;
  float pictureShift_ = 0;
};

}  // namespace game
