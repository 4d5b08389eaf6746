#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/math/vector2.h"

namespace engine {
class Selectable;
}

namespace app::soak {

// What the random player did, for the run's last line and for the tests that hold a run to
// covering the game: how many of each kind of move, and which buttons it tapped.
struct PlayTally {
  int walks = 0, looks = 0, taps = 0, actions = 0;
  int menuTrips = 0;                       // back to the menu through the pause panel and in again
  int newGames = 0;                        // of those, the ones that went in through New Game
  int languageVisits = 0;                  // settings visits that switched the language
  std::vector<std::string> tappedButtons;  // each name once, in the order first tapped
};

// A player who does anything at all, at random: walks and looks about with the joystick and
// the look pad, taps whatever button is on the screen, presses the bound keys, goes back to
// the menu and continues (or starts a new game), and switches the language in the settings.
// It reaches the game only as a player does: engine::Input's events, axes and actions, and
// taps at the screen position of what it sees. It reads the world to choose (what is on the
// screen, whether the pause panel is open, which scene is up), never to act.
//
// All of its choices come from one generator seeded with `seed`, and it counts frames, not
// seconds, so that on a fixed-step clock the same seed plays the same game.
class RandomPlayer {
 public:
  struct Options {
    std::uint64_t seed = 1;
    // Frames per second of the clock, to turn the moves' lengths into frames.
    double framesPerSecond = 60;
    // Whether a trip to the menu may come back through New Game (erasing the game). Off, the
    // player starts a new game only when there is none to continue.
    bool newGames = true;
  };
  explicit RandomPlayer(Options options);

  // Pushes this frame's input; called before each frame.
  void BeforeFrame();
  const PlayTally& tally() const { return tally_; }
  // A digest of every input pushed so far: equal runs push equal input.
  std::uint64_t inputDigest() const { return digest_; }

 private:
  enum class Move { None, Walk, Look, Tap, Action, MenuTrip, Language };

  void ChooseMove();
  void EndMove();
  void StepMenuTrip();
  void StepLanguage();
  void ArriveAtMenu();
  void StepMenuScene(bool forLanguage);

  // Taps: down this frame, up a few frames later.
  void TapAt(engine::Vector2 at, const std::string& name);
  bool TapNamed(const std::string& name);
  bool TapSelectable(engine::Selectable& s);
  void TapRandomVisible(bool menuButtonsToo);
  void UpdateTap();

  void SetAxis(const char* axis, float value);
  void Mix(std::uint64_t value);
  int Frames(double lowSeconds, double highSeconds);
  int Uniform(int low, int high);  // [low, high]
  bool Chance(double p);

  Options options_;
  std::mt19937_64 rng_;
  std::uint64_t digest_ = 1469598103934665603ull;
  PlayTally tally_;

  Move move_ = Move::None;
  int framesLeft_ = 0;    // of the current move
  int stepFrames_ = 0;    // within the current step of a trip
  int step_ = 0;          // of a trip or a settings visit
  int tripFrames_ = 0;    // since the trip began, to give up on one that goes nowhere
  int languageTaps_ = 0;  // still to make in a settings visit
  bool tripNewGame_ = false;
  std::string action_;    // held by an Action move
  bool tapDown_ = false;  // a finger is on the screen
  int tapUpIn_ = 0;       // frames until it lifts
  engine::Vector2 tapAt_;
  int languageAtStart_ = 0;
};

}  // namespace app::soak
