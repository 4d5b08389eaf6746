#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// What a character is doing. The numbers are stored and compared (the slow
// states are the ones below Run), so they never change.
enum class AI_State : std::int32_t {
  None = 0,
  Wait = 1,
  Walk = 2,
  Run = 3,
  Crouch = 4,
  Pursuit = 5,
  Busy = 6,
  Seek = 7,
  Catch = 8,
  DoesSomething = 9,
  Talk = 10
};

// Who a character is to the player: only enemies hunt.
enum class AI_Type : std::int32_t { Enemy = 0, Neutral = 1, Friend = 2 };

// None, Wait and Walk move at the walking pace; every other state runs.
constexpr bool IsSlowState(AI_State state) {
  return static_cast<std::int32_t>(state) < static_cast<std::int32_t>(AI_State::Run);
}

// "Wait", "Pursuit", ... as the log and the overlay write them; "" for a
// number without a name.
constexpr std::string_view AI_StateName(AI_State state) {
  switch (state) {
    case AI_State::None:
      return "None";
    case AI_State::Wait:
      return "Wait";
    case AI_State::Walk:
      return "Walk";
    case AI_State::Run:
      return "Run";
    case AI_State::Crouch:
      return "Crouch";
    case AI_State::Pursuit:
      return "Pursuit";
    case AI_State::Busy:
      return "Busy";
    case AI_State::Seek:
      return "Seek";
    case AI_State::Catch:
      return "Catch";
    case AI_State::DoesSomething:
      return "DoesSomething";
    case AI_State::Talk:
      return "Talk";
  }
  return "";
}

constexpr std::string_view AI_TypeName(AI_Type type) {
  switch (type) {
    case AI_Type::Enemy:
      return "Enemy";
    case AI_Type::Neutral:
      return "Neutral";
    case AI_Type::Friend:
      return "Friend";
  }
  return "";
}

}  // namespace game
