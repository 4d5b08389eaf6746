#include "random_player.h"

#include <algorithm>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_service.h"
#include "game/framework/global_settings.h"
#include "game/framework/menu_controller.h"
#include "game/hud/pause_panel_controller.h"

namespace app::soak {
namespace {

using engine::Input;
using engine::InputEvent;

// The finger the random player taps with: one the joystick and look pad never see used.
constexpr int kFinger = 7;

// The actions of data/input.json a player presses on the keyboard or the HUD (Pause too: the
// panel it opens is then tapped about like any other).
const char* const kActions[] = {
    "Jump",       "Crouch",     "Interact",   "Grab",       "UseOrShoot", "Reload",
    "Throw",      "Help",       "CodeDigit1", "CodeDigit2", "CodeDigit3", "CodeDigit4",
    "CodeDigit5", "CodeDigit6", "CodeDigit7", "CodeDigit8", "CodeDigit9", "CodeDigit0",
    "CodeEnter",  "CodeClear",  "CodeClose",  "Pause"};

// Buttons a random tap leaves alone: Quit ends the program, and the menu's way into the game
// and the pause panel's way out are the trips' to take, so that a run goes back and forth
// at the pace it was set to rather than whenever a tap happens to land there.
bool LeftToTrips(const std::string& name) {
  return name == "QuitBtn" || name == "NewGameBtn" || name == "ContinueBtn" || name == "MainMenu";
}

bool InMenu() {
  return engine::SceneManager::GetActiveScene().name == "MainMenu";
}

game::PausePanelController* Pause() {
  return game::PausePanelController::Instance();
}

// Where a tap on `s` lands, if it is there to be tapped: interactable, on the screen, and
// the topmost thing under its centre is the element itself or a part of it.
bool TapPoint(engine::Selectable& s, engine::Vector2& at) {
  if (!s.IsInteractable()) return false;
  const engine::Rect r = engine::RectTransformOf(s.gameObject()).screenRect();
  if (r.width < 2 || r.height < 2) return false;
  at = r.center();
  if (at.x < 0 || at.y < 0 || at.x > engine::Screen::width() || at.y > engine::Screen::height())
    return false;
  auto* ui = engine::World::Current().FindService<engine::UiService>();
  engine::Graphic* hit = ui ? ui->Raycast(at) : nullptr;
  return hit && (&hit->gameObject() == &s.gameObject() ||
                 hit->transform().IsChildOf(s.gameObject().transform()));
}

}  // namespace

RandomPlayer::RandomPlayer(Options options) : options_(options), rng_(options.seed) {}

void RandomPlayer::Mix(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    digest_ ^= (value >> (8 * i)) & 0xff;
    digest_ *= 1099511628211ull;
  }
}

int RandomPlayer::Uniform(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng_);
}
bool RandomPlayer::Chance(double p) {
  return std::uniform_real_distribution<double>(0, 1)(rng_) < p;
}
int RandomPlayer::Frames(double lowSeconds, double highSeconds) {
  const double s = std::uniform_real_distribution<double>(lowSeconds, highSeconds)(rng_);
  return std::max(1, static_cast<int>(s * options_.framesPerSecond));
}

void RandomPlayer::SetAxis(const char* axis, float value) {
  Input::SetAxis(axis, value);
  Mix(std::strlen(axis));
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  Mix(bits);
}

void RandomPlayer::BeforeFrame() {
  UpdateTap();
  if (move_ == Move::MenuTrip) return StepMenuTrip();
  if (move_ == Move::Language) return StepLanguage();
  if (InMenu() && move_ != Move::Tap) {
    // In the menu a player has little to do but go in: the run came up here, or a tap
    // found the pause panel's way out.
    EndMove();
    move_ = Move::MenuTrip;
    tripFrames_ = 0;
    ArriveAtMenu();
    tripNewGame_ = options_.newGames && Chance(0.2);
    ++tally_.menuTrips;
    return;
  }
  if (framesLeft_-- > 0) return;
  EndMove();
  ChooseMove();
}

void RandomPlayer::EndMove() {
  switch (move_) {
    case Move::Walk:
      Input::ClearAxis("Horizontal");
      Input::ClearAxis("Vertical");
      break;
    case Move::Look:
      Input::ClearAxis("m_Horizontal");
      Input::ClearAxis("m_Vertical");
      break;
    case Move::Action:
      Input::ReleaseAction(action_);
      break;
    default:
      break;
  }
  move_ = Move::None;
}

void RandomPlayer::ChooseMove() {
  // Weights: mostly walking, looking, tapping and keys; now and then a trip to the menu or a
  // visit to the settings for the language.
  const int roll = Uniform(0, 999);
  if (roll < 300) {
    move_ = Move::Walk;
    ++tally_.walks;
    if (Chance(0.6)) {
      // Mostly on its way somewhere, as a player crosses the town, so that the run reaches
      // the buildings, their guards and their doors rather than shuffling about the start.
      framesLeft_ = Frames(2, 8);
      SetAxis("Horizontal", std::uniform_real_distribution<float>(-0.3f, 0.3f)(rng_));
      SetAxis("Vertical", std::uniform_real_distribution<float>(0.6f, 1)(rng_));
    } else {
      framesLeft_ = Frames(0.3, 4);
      SetAxis("Horizontal", std::uniform_real_distribution<float>(-1, 1)(rng_));
      SetAxis("Vertical", std::uniform_real_distribution<float>(-1, 1)(rng_));
    }
  } else if (roll < 500) {
    move_ = Move::Look;
    ++tally_.looks;
    framesLeft_ = Frames(0.1, 1.5);
    SetAxis("m_Horizontal", std::uniform_real_distribution<float>(-25, 25)(rng_));
    SetAxis("m_Vertical", std::uniform_real_distribution<float>(-10, 10)(rng_));
  } else if (roll < 760) {
    move_ = Move::Tap;
    framesLeft_ = Frames(0.1, 1);
    TapRandomVisible(false);
  } else if (roll < 980) {
    move_ = Move::Action;
    ++tally_.actions;
    action_ = kActions[Uniform(0, static_cast<int>(std::size(kActions)) - 1)];
    framesLeft_ = Frames(0.02, 0.8);
    Input::PressAction(action_);
    Mix(action_.size() * 131 + static_cast<unsigned char>(action_[0]));
  } else if (roll < 990) {
    move_ = Move::MenuTrip;
    step_ = 0;
    stepFrames_ = tripFrames_ = 0;
    tripNewGame_ = options_.newGames && Chance(0.2);
    ++tally_.menuTrips;
  } else {
    move_ = Move::Language;
    step_ = 0;
    stepFrames_ = tripFrames_ = 0;
    languageTaps_ = Uniform(1, 3);
    languageAtStart_ = static_cast<int>(game::GlobalSettings::Language());
  }
}

// ---- taps

void RandomPlayer::TapAt(engine::Vector2 at, const std::string& name) {
  if (tapDown_) Input::PushEvent(InputEvent::TouchUp(kFinger, tapAt_));
  Input::PushEvent(InputEvent::TouchDown(kFinger, at));
  tapDown_ = true;
  tapUpIn_ = 1;
  tapAt_ = at;
  ++tally_.taps;
  Mix(static_cast<std::uint64_t>(at.x * 16) * 65536 + static_cast<std::uint64_t>(at.y * 16));
  if (std::find(tally_.tappedButtons.begin(), tally_.tappedButtons.end(), name) ==
      tally_.tappedButtons.end())
    tally_.tappedButtons.push_back(name);
}

void RandomPlayer::UpdateTap() {
  if (!tapDown_ || tapUpIn_-- > 0) return;
  Input::PushEvent(InputEvent::TouchUp(kFinger, tapAt_));
  tapDown_ = false;
}

bool RandomPlayer::TapSelectable(engine::Selectable& s) {
  engine::Vector2 at;
  if (!TapPoint(s, at)) return false;
  if (dynamic_cast<engine::Slider*>(&s)) {
    // A slider is tapped anywhere along its track.
    const engine::Rect r = engine::RectTransformOf(s.gameObject()).screenRect();
    at.x = r.x + r.width * std::uniform_real_distribution<float>(0.02f, 0.98f)(rng_);
  }
  TapAt(at, s.gameObject().name());
  return true;
}

bool RandomPlayer::TapNamed(const std::string& name) {
  for (engine::Selectable* s : engine::FindObjectsOfType<engine::Selectable>())
    if (s->gameObject().name() == name && TapSelectable(*s)) return true;
  return false;
}

void RandomPlayer::TapRandomVisible(bool menuButtonsToo) {
  std::vector<engine::Selectable*> visible;
  engine::Vector2 at;
  for (engine::Selectable* s : engine::FindObjectsOfType<engine::Selectable>()) {
    if (!menuButtonsToo && LeftToTrips(s->gameObject().name())) continue;
    if (s->gameObject().name() == "QuitBtn") continue;
    if (TapPoint(*s, at)) visible.push_back(s);
  }
  if (visible.empty()) {
    // Nothing to press: a tap on the screen anywhere, as a player pokes at a still screen.
    const engine::Vector2 anywhere(
        static_cast<float>(Uniform(0, std::max(1, engine::Screen::width() - 1))),
        static_cast<float>(Uniform(0, std::max(1, engine::Screen::height() - 1))));
    TapAt(anywhere, "(screen)");
    return;
  }
  TapSelectable(*visible[Uniform(0, static_cast<int>(visible.size()) - 1)]);
}

// ---- trips: a few steps, each tried again until the game lets it, given up after a minute

void RandomPlayer::StepMenuTrip() {
  ++tripFrames_;
  if (stepFrames_-- > 0) return;
  const int settle = static_cast<int>(0.5 * options_.framesPerSecond);
  if (tripFrames_ > 120 * options_.framesPerSecond) {
    // A catch, an advert or a panel kept the game from letting the player out: go on playing.
    move_ = Move::None;
    return;
  }
  switch (step_) {
    case 0:  // in the game: open the pause panel
      if (InMenu()) {
        ArriveAtMenu();
        return;
      }
      if (Pause() && Pause()->panelIsActive) {
        step_ = 1;
        return;
      }
      if (!TapNamed("StaminaBtn")) TapRandomVisible(false);  // something covers it
      stepFrames_ = settle;
      return;
    case 1:  // the pause panel is open: out to the menu
      if (InMenu()) {
        ArriveAtMenu();
        return;
      }
      if (!(Pause() && Pause()->panelIsActive)) {
        step_ = 0;
        return;
      }
      if (Pause()->mainMenuBtn) TapSelectable(*Pause()->mainMenuBtn);
      stepFrames_ = settle;
      return;
    case 2:  // the menu: sometimes a look at the settings first, then in again
      StepMenuScene(false);
      return;
    case 3:  // on the way in: done once the game scene is up
      if (!InMenu()) {
        move_ = Move::None;
        framesLeft_ = settle;
      }
      return;
    default:
      move_ = Move::None;
  }
}

void RandomPlayer::ArriveAtMenu() {
  // A second's look at the menu before anything is pressed: the run counts what the menu holds
  // meanwhile, before a tap sets the game scene loading.
  step_ = 2;
  stepFrames_ = static_cast<int>(options_.framesPerSecond);
}

void RandomPlayer::StepMenuScene(bool forLanguage) {
  const int settle = static_cast<int>(0.5 * options_.framesPerSecond);
  game::MenuController* menu = game::MenuController::Instance();
  if (!menu) {
    stepFrames_ = settle;
    return;
  }
  if (forLanguage || Chance(0.1)) {
    // The settings panel of the menu: its buttons are among the visible ones once it is open.
    if (!TapNamed("LanguageNext") && !TapNamed("LanguagePrev") && !TapNamed("SettingsBtn"))
      TapRandomVisible(false);
    stepFrames_ = settle;
    return;
  }
  if (TapNamed("SettingsCloseBtn")) {
    stepFrames_ = settle;
    return;
  }
  const bool canContinue = menu->continueBtn && menu->continueBtn->IsInteractable();
  const bool newGame = tripNewGame_ || !canContinue;
  if (TapNamed(newGame ? "NewGameBtn" : "ContinueBtn")) {
    if (newGame) ++tally_.newGames;
    step_ = 3;
  }
  stepFrames_ = settle;
}

void RandomPlayer::StepLanguage() {
  ++tripFrames_;
  if (stepFrames_-- > 0) return;
  const int settle = static_cast<int>(0.4 * options_.framesPerSecond);
  auto finish = [this] {
    if (static_cast<int>(game::GlobalSettings::Language()) != languageAtStart_)
      ++tally_.languageVisits;
    move_ = Move::None;
  };
  if (tripFrames_ > 60 * options_.framesPerSecond) return finish();
  if (InMenu()) {
    if (languageTaps_-- > 0) return StepMenuScene(true);
    if (!TapNamed("SettingsCloseBtn")) finish();
    stepFrames_ = settle;
    return;
  }
  game::PausePanelController* pause = Pause();
  const bool open = pause && pause->panelIsActive;
  if (!open) {
    if (step_ == 1) return finish();  // the panel has closed again
    if (!TapNamed("StaminaBtn")) TapRandomVisible(false);
    stepFrames_ = settle;
    return;
  }
  step_ = 1;
  if (languageTaps_-- > 0) {
    engine::Ref<engine::Button>& b = Chance(0.5) ? pause->languageNext : pause->languagePrev;
    if (b) TapSelectable(*b);
  } else if (pause->continueBtn) {
    TapSelectable(*pause->continueBtn);
  }
  stepFrames_ = settle;
}

}  // namespace app::soak
