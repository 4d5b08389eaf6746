#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

class RectTransform;

// Base of everything drawn on a canvas (images, raw images, texts): a colour
// and whether pointers can hit it. Its object's RectTransform places it.
class Graphic : public Component {
 public:
  Color color = Color::white();
  // Hit by pointers (and so able to swallow a tap meant for what lies
  // beneath). Off for decorations that must let taps through.
  bool raycastTarget = true;

  // A tint that a button or slider lays over the colour's red, green and blue
  // (never its alpha, which stays as game code set it), faded in over
  // `fadeSeconds` of unscaled time. The colour field itself is not touched.
  void CrossFadeTint(Color tint, float fadeSeconds);
  Color tint() const;
  // The colour to draw with: colour × tint on red, green, blue; colour's alpha.
  Color drawColor() const;

  RectTransform& rectTransform() const;
  void Awake() override;

 private:
  Color tintFrom_ = Color::white(), tintTo_ = Color::white();
  double fadeStart_ = 0;
  float fadeSeconds_ = 0;
};

}  // namespace engine
