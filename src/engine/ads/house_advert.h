#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Button;
class RectTransform;
class Text;

// What the house advert looks like on screen: a full-screen card for an
// interstitial, a short clip with a countdown and a skip button for a
// rewarded video, a strip for a banner.
enum class HouseAdvertKind { Card, Clip, Strip };

// How a card or a clip ended. A strip ends only when its owner hides it, or
// when the player closes it (Closed).
enum class HouseAdvertEnd { Closed, Skipped, Finished };

// Where a strip sits on the screen.
enum class StripPlace { TopCenter, TopLeft, TopRight, BottomCenter, BottomLeft, BottomRight };

// The length of the rewarded clip, in seconds of real time (the game is
// usually paused under it).
inline constexpr float kHouseClipSeconds = 5;

// Our own advert, drawn by the engine's interface over the game on a canvas
// of its own that survives scene loads, and reporting its end once. The
// advertising services make and remove these; nothing else needs to.
class HouseAdvertView : public Component {
 public:
  // Builds the advert on a new object kept across scenes. `title` names the
  // placement or unit it stands for; test mode adds a "Test advert" label.
  static HouseAdvertView* Create(HouseAdvertKind kind, const std::string& title, bool testMode,
                                 std::function<void(HouseAdvertEnd)> onEnd);

  HouseAdvertKind kind() const { return kind_; }
  // The card's close button, the clip's skip button, the strip's close button.
  Button* closeButton() const;
  // Seconds of the clip still to play (0 for a card or a strip).
  float remainingSeconds() const { return remaining_; }
  const std::string& countdownText() const;

  void Place(StripPlace place);
  // Ends the advert as the player would have (and removes it).
  void End(HouseAdvertEnd how);
  // Removes the advert without reporting an end (a banner hidden by its owner).
  void Remove();

  void Update() override;

 private:
  void BuildCard(const std::string& title, bool testMode);
  void BuildClip(const std::string& title, bool testMode);
  void BuildStrip(const std::string& title, bool testMode);
  void ShowCountdown();

  HouseAdvertKind kind_ = HouseAdvertKind::Card;
  std::function<void(HouseAdvertEnd)> onEnd_;
  Ref<Button> close_;
  Ref<Text> countdown_;
  Ref<RectTransform> clipBar_;
  Ref<RectTransform> clipDot_;
  Ref<RectTransform> strip_;
  float remaining_ = 0;
  bool ended_ = false;
};

}  // namespace engine
