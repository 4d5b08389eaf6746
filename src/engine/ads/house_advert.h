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

// The words an advert shows, in whatever language the game speaks. The engine
// knows no language; the game hands these over through SetTextSource. The
// countdown's "{0}" becomes the whole seconds left.
struct HouseAdvertTexts {
  std::string cardLine = "Slip past the night watch.\nEvery door has a way through.";
  std::string clipLine = "Watch to the end for your reward";
  std::string stripLine = "HUSHTOWN  -  every door has a way through";
  std::string testLabel = "Test advert";
  std::string testTag = "(test advert)";
  std::string skip = "Skip";
  std::string rewardIn = "Reward in {0}";
};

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

  // Where the words come from; none (the default) gives HouseAdvertTexts{}.
  // Asked when an advert is built and again after TextsChanged.
  static void SetTextSource(std::function<HouseAdvertTexts()> source);
  // The source's words are different now (another language): every advert on
  // screen takes them at its next frame.
  static void TextsChanged();
  // The words the source gives now.
  static HouseAdvertTexts CurrentTexts();

  HouseAdvertKind kind() const { return kind_; }
  // The card's close button, the clip's skip button, the strip's close button.
  Button* closeButton() const;
  // Seconds of the clip still to play (0 for a card or a strip).
  float remainingSeconds() const { return remaining_; }
  const std::string& countdownText() const;
  // The advert's main line and its button's caption as shown.
  const std::string& lineText() const;
  const std::string& buttonText() const;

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
  void ShowTexts();

  HouseAdvertKind kind_ = HouseAdvertKind::Card;
  std::function<void(HouseAdvertEnd)> onEnd_;
  Ref<Button> close_;
  Ref<Text> countdown_;
  Ref<Text> line_;
  Ref<Text> buttonCaption_;
  Ref<Text> testLabel_;
  std::string title_;
  HouseAdvertTexts texts_;
  unsigned textsVersion_ = 0;
  Ref<RectTransform> clipBar_;
  Ref<RectTransform> clipDot_;
  Ref<RectTransform> strip_;
  float remaining_ = 0;
  bool ended_ = false;
};

}  // namespace engine
