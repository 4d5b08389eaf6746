/*
 * Builds our own adverts out of interface elements on a canvas of their own and runs them until
 * they end. Create makes the object, copies in the current words and hands over to the builder for
 * its kind, which lays out the elements and finishes with ShowTexts. From then on Update drives
 * it, taking changed words and counting a clip down. The close button, the countdown and outside
 * callers all end an advert through End, which reports once; Remove takes it away without a
 * report. The text source and its version number are shared by all adverts, and each view compares
 * its own version with the shared one.
 */
#include "engine/ads/house_advert.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Over every canvas the game draws, the pause panel and the fades included.
constexpr int kAdvertSortingOrder = 30000;

const Color kCardBack = Color::FromBytes(18, 22, 34, 240);
const Color kPanel = Color::FromBytes(38, 52, 86);
const Color kAccent = Color::FromBytes(242, 184, 75);
const Color kInk = Color::FromBytes(245, 245, 240);

// An element filling its parent, less `inset` units on every side.
GameObject* Fill(const std::string& name, GameObject& parent, float inset = 0) {
  // With the anchors on the parent's corners, sizeDelta is the difference from the parent's size,
  // so an inset of 140 gives -280 in each direction and follows the parent when it is resized.
  GameObject* go = GameObject::Create(name, &parent.transform());
  RectTransform& rt = RectTransformOf(*go);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.anchoredPosition = {0, 0};
  rt.sizeDelta = {-2 * inset, -2 * inset};
  return go;
}

// An element of a fixed size pinned to the point `anchor` of its parent.
GameObject* Pinned(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 offset,
                   Vector2 size) {
  // The pivot is set to the anchor as well, so `offset` runs between matching points of the two:
  // anchor {1, 1} with offset {-20, -20} puts the element's top right corner 20 units in from the
  // parent's top right corner.
  GameObject* go = GameObject::Create(name, &parent.transform());
  RectTransform& rt = RectTransformOf(*go);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = anchor;
  rt.anchoredPosition = offset;
  rt.sizeDelta = size;
  return go;
}

Image* Paint(GameObject& go, Color colour) {
  Image* image = go.AddComponent<Image>();
  image->color = colour;
  return image;
}

Text* Label(GameObject& go, const std::string& text, int size, TextAnchor align) {
  Text* label = go.AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = align;
  label->color = kInk;
  return label;
}

// The caption is handed back through `outCaption` so that ShowTexts can reword it later. Label
// gives it the pale ink, which is replaced here by a dark colour that reads on the accent.
Button* CloseButton(GameObject& parent, const std::string& caption, Vector2 anchor, Vector2 offset,
                    Vector2 size, Ref<Text>& outCaption) {
  GameObject* go = Pinned("CloseButton", parent, anchor, offset, size);
  Paint(*go, kAccent);
  Button* button = go->AddComponent<Button>();
  Text* text = Label(*Fill("Caption", *go), caption, 40, TextAnchor::MiddleCenter);
  text->color = Color::FromBytes(30, 30, 30);
  outCaption = text;
  return button;
}

// The game's words, kept here so that the engine needs nothing of the game.
std::function<HouseAdvertTexts()>& TextSource() {
  // A static inside the function is made on first use, so a source may be set before this file's
  // own globals would have been ready.
  static std::function<HouseAdvertTexts()> source;
  return source;
}

unsigned& TextsVersion() {
  static unsigned version = 1;
  return version;
}

// Only the first "{0}" is replaced: "Reward in {0}" with 3 gives "Reward in 3". A pattern without
// the mark still shows its number, added after a space.
std::string WithNumber(std::string pattern, int number) {
  const std::string mark = "{0}";
  const auto at = pattern.find(mark);
  if (at == std::string::npos) return pattern + " " + std::to_string(number);
  return pattern.replace(at, mark.size(), std::to_string(number));
}

}  // namespace

void HouseAdvertView::SetTextSource(std::function<HouseAdvertTexts()> source) {
  // Raising the version as well makes adverts already on screen ask the new source at their next
  // Update.
  TextSource() = std::move(source);
  TextsChanged();
}

void HouseAdvertView::TextsChanged() {
  ++TextsVersion();
}

HouseAdvertTexts HouseAdvertView::CurrentTexts() {
  // The source is called afresh each time and nothing is cached here; each view keeps its own
  // copy.
  return TextSource() ? TextSource()() : HouseAdvertTexts{};
}

HouseAdvertView* HouseAdvertView::Create(HouseAdvertKind kind, const std::string& title,
                                         bool testMode, std::function<void(HouseAdvertEnd)> onEnd) {
  GameObject* root = GameObject::Create("HouseAdvert");
  KeepAcrossScenes(root);
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kAdvertSortingOrder;
  HouseAdvertView* view = root->AddComponent<HouseAdvertView>();
  // The kind, title and words must be in place before the builder runs, since its closing
  // ShowTexts reads them. The version is stored along with the words, so the first Update doesn't
  // fetch them again.
  view->kind_ = kind;
  view->onEnd_ = std::move(onEnd);
  view->title_ = title;
  view->texts_ = CurrentTexts();
  view->textsVersion_ = TextsVersion();
  switch (kind) {
    case HouseAdvertKind::Card:
      view->BuildCard(title, testMode);
      break;
    case HouseAdvertKind::Clip:
      view->BuildClip(title, testMode);
      break;
    case HouseAdvertKind::Strip:
      view->BuildStrip(title, testMode);
      break;
  }
  return view;
}

void HouseAdvertView::BuildCard(const std::string& title, bool testMode) {
  GameObject& root = gameObject();
  // The backdrop catches every tap, so nothing under the advert is pressed.
  GameObject* back = Fill("Backdrop", root);
  Paint(*back, kCardBack);
  GameObject* panel = Fill("Card", *back, 140);
  Paint(*panel, kPanel);
  Label(*Pinned("Title", *panel, {0.5f, 1}, {0, -80}, {1400, 140}), "HUSHTOWN", 96,
        TextAnchor::MiddleCenter);
  // The line and the test label are made empty and kept in references; ShowTexts fills them now
  // and after each change of words.
  line_ = Label(*Pinned("Line", *panel, {0.5f, 0.5f}, {0, 0}, {1400, 200}), "", 48,
                TextAnchor::MiddleCenter);
  Label(*Pinned("Placement", *panel, {0.5f, 0}, {0, 40}, {1400, 60}), title, 28,
        TextAnchor::MiddleCenter);
  if (testMode)
    testLabel_ = Label(*Pinned("TestMode", *panel, {0, 1}, {30, -30}, {400, 50}), "", 32,
                       TextAnchor::UpperLeft);
  close_ = CloseButton(*panel, "X", {1, 1}, {-20, -20}, {110, 110}, buttonCaption_);
  close_->onClick.AddListener(*this, [this] { End(HouseAdvertEnd::Closed); });
  ShowTexts();
}

void HouseAdvertView::BuildClip(const std::string& title, bool testMode) {
  GameObject& root = gameObject();
  GameObject* back = Fill("Backdrop", root);
  Paint(*back, Color::FromBytes(8, 10, 16));
  GameObject* screen = Fill("Screen", *back, 90);
  Paint(*screen, kPanel);
  Label(*Pinned("Title", *screen, {0.5f, 1}, {0, -60}, {1400, 120}), "HUSHTOWN", 88,
        TextAnchor::MiddleCenter);
  line_ = Label(*Pinned("Line", *screen, {0.5f, 0.5f}, {0, 120}, {1400, 120}), "", 44,
                TextAnchor::MiddleCenter);
  // The clip itself: a lantern crossing the street while a bar fills.
  GameObject* street = Pinned("Street", *screen, {0.5f, 0.5f}, {0, -120}, {1400, 24});
  Paint(*street, Color::FromBytes(70, 80, 110));
  // The bar starts with no width and is pinned by its left edge, so widening it in ShowCountdown
  // makes it grow to the right only.
  clipBar_ = &RectTransformOf(*Pinned("Progress", *street, {0, 0.5f}, {0, 0}, {0, 24}));
  Paint(clipBar_->gameObject(), kAccent);
  clipDot_ = &RectTransformOf(*Pinned("Lantern", *street, {0, 0.5f}, {0, 0}, {60, 60}));
  Paint(clipDot_->gameObject(), Color::FromBytes(255, 236, 160));
  countdown_ = Label(*Pinned("Countdown", *screen, {0, 1}, {30, -30}, {500, 60}), "", 40,
                     TextAnchor::UpperLeft);
  Label(*Pinned("Placement", *screen, {0.5f, 0}, {0, 30}, {1400, 50}), title, 28,
        TextAnchor::MiddleCenter);
  if (testMode)
    testLabel_ = Label(*Pinned("TestMode", *screen, {1, 1}, {-30, -30}, {400, 50}), "", 32,
                       TextAnchor::UpperRight);
  close_ = CloseButton(*screen, "", {1, 0}, {-30, 30}, {260, 110}, buttonCaption_);
  close_->onClick.AddListener(*this, [this] { End(HouseAdvertEnd::Skipped); });
  // This has to come before ShowTexts, which also draws the countdown; with 0 seconds left the
  // clip would first appear as already played.
  remaining_ = kHouseClipSeconds;
  ShowTexts();
}

void HouseAdvertView::BuildStrip(const std::string& title, bool testMode) {
  // The standard banner's 320 x 50 points, three canvas units to the point.
  GameObject* strip = Pinned("Banner", gameObject(), {0.5f, 1}, {0, 0}, {960, 150});
  // Built at the top centre; Place moves it by changing the anchors and pivot.
  strip_ = &RectTransformOf(*strip);
  Paint(*strip, kPanel);
  line_ = Label(*Fill("Line", *strip, 12), "", 40, TextAnchor::MiddleCenter);
  Text* placement = Label(*Pinned("Placement", *strip, {0, 0}, {12, 6}, {600, 34}), title, 24,
                          TextAnchor::LowerLeft);
  // In test mode the placement label doubles as the test label, and ShowTexts rewrites it with the
  // tag behind the title. Otherwise it keeps the bare title.
  if (testMode) testLabel_ = placement;
  close_ = CloseButton(*strip, "x", {1, 1}, {-8, -8}, {56, 56}, buttonCaption_);
  close_->onClick.AddListener(*this, [this] { End(HouseAdvertEnd::Closed); });
  ShowTexts();
}

void HouseAdvertView::ShowTexts() {
  // Each reference is checked because not every kind has every element, and there is a test label
  // only in test mode.
  if (Text* line = line_.get()) {
    line->text = kind_ == HouseAdvertKind::Card   ? texts_.cardLine
                 : kind_ == HouseAdvertKind::Clip ? texts_.clipLine
                                                  : texts_.stripLine;
  }
  if (Text* label = testLabel_.get())
    label->text =
        kind_ == HouseAdvertKind::Strip ? title_ + "  " + texts_.testTag : texts_.testLabel;
  // Only the clip's button carries a word; the crosses on the card and the strip stay as built.
  // The countdown is redrawn too, because its pattern is one of the words.
  if (kind_ == HouseAdvertKind::Clip) {
    if (Text* caption = buttonCaption_.get()) caption->text = texts_.skip;
    ShowCountdown();
  }
}

const std::string& HouseAdvertView::lineText() const {
  // The result is a reference, so an advert without the element needs a lasting empty string to
  // refer to.
  static const std::string none;
  return line_ ? line_->text : none;
}

const std::string& HouseAdvertView::buttonText() const {
  static const std::string none;
  return buttonCaption_ ? buttonCaption_->text : none;
}

void HouseAdvertView::Place(StripPlace place) {
  // Cards and clips have no strip and are left alone.
  if (!strip_) return;
  Vector2 anchor{0.5f, 1};
  switch (place) {
    case StripPlace::TopCenter:
      anchor = {0.5f, 1};
      break;
    case StripPlace::TopLeft:
      anchor = {0, 1};
      break;
    case StripPlace::TopRight:
      anchor = {1, 1};
      break;
    case StripPlace::BottomCenter:
      anchor = {0.5f, 0};
      break;
    case StripPlace::BottomLeft:
      anchor = {0, 0};
      break;
    case StripPlace::BottomRight:
      anchor = {1, 0};
      break;
  }
  // Anchors and pivot move together while the anchored position stays at the zero it was built
  // with, so the strip lies flush with the chosen edge or corner.
  strip_->anchorMin = strip_->anchorMax = strip_->pivot = anchor;
}

Button* HouseAdvertView::closeButton() const {
  return close_.get();
}

const std::string& HouseAdvertView::countdownText() const {
  static const std::string none;
  return countdown_ ? countdown_->text : none;
}

void HouseAdvertView::ShowCountdown() {
  if (!countdown_) return;
  // Rounding up shows 5 from the start and 1 through the last second; 0 appears only when the time
  // is used up.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  countdown_->text = WithNumber(texts_.rewardIn, seconds);
  // The share already played, from 0 to 1. With 2 of the 5 seconds left it is 0.6, so the bar is
  // 840 wide and the lantern stands at 804. The lantern's travel is shorter by its own width of
  // 60, so that it stops at the street's end.
  const float done = 1 - remaining_ / kHouseClipSeconds;
  if (clipBar_) clipBar_->sizeDelta.x = 1400 * done;
  if (clipDot_) clipDot_->anchoredPosition.x = (1400 - 60) * done;
}

void HouseAdvertView::Update() {
  // Several changes between two frames cost one refresh, as only a difference in version counts.
  // An ended advert no longer bothers.
  if (textsVersion_ != TextsVersion() && !ended_) {
    textsVersion_ = TextsVersion();
    texts_ = CurrentTexts();
    ShowTexts();
  }
  if (kind_ != HouseAdvertKind::Clip || ended_) return;
  // Real time: the game is paused under a rewarded video.
  remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime());
  ShowCountdown();
  // The clamp above makes the last frame land on exactly 0. This stays the last step, because the
  // callback inside End may run any code of the owner.
  if (remaining_ <= 0) End(HouseAdvertEnd::Finished);
}

void HouseAdvertView::End(HouseAdvertEnd how) {
  if (ended_) return;
  // Set before anything else, so that a second End, from a tap or from within the callback, does
  // nothing and the end is reported once.
  ended_ = true;
  // The callback is moved into a local so that it outlives the view's removal. It runs after
  // Remove, when the advert is already off the screen and the owner may put up another.
  auto onEnd = std::move(onEnd_);
  Remove();
  if (onEnd) onEnd(how);
}

void HouseAdvertView::Remove() {
  // Marking it ended here too keeps a later End from reporting an advert that its owner took away.
  ended_ = true;
  // Switching the object off hides it at once, without relying on when Destroy takes effect.
  gameObject().SetActive(false);
  Destroy(&gameObject());
}

}  // namespace engine
