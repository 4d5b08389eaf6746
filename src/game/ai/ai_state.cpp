/*
 * Registers the words by which scene data spells the values of the two enums. They match what
 * AI_StateName returns, but the lists are separate, so a new state needs an entry in both.
 */
#include "game/ai/ai_state.h"

#include "engine/data/register.h"

namespace game {

// Scene data names the states and types by these words.
ENGINE_REGISTER_ENUM(AI_State, {{"None", AI_State::None},
                                {"Wait", AI_State::Wait},
                                {"Walk", AI_State::Walk},
                                {"Run", AI_State::Run},
                                {"Crouch", AI_State::Crouch},
                                {"Pursuit", AI_State::Pursuit},
                                {"Busy", AI_State::Busy},
                                {"Seek", AI_State::Seek},
                                {"Catch", AI_State::Catch},
                                {"DoesSomething", AI_State::DoesSomething},
                                {"Talk", AI_State::Talk}});

// As with the states, a new type needs a word here and in AI_TypeName.
ENGINE_REGISTER_ENUM(AI_Type, {{"Enemy", AI_Type::Enemy},
                               {"Neutral", AI_Type::Neutral},
                               {"Friend", AI_Type::Friend}});

}  // namespace game
