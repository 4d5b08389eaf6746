#pragma once

#include "dsp.h"

// The game's sound effects and ambient loops, mono at kEffectRate.
namespace sound_gen {

inline constexpr int kEffectRate = 22050;

Buffer StepHard(int variant);    // a shoe on a hard floor, variants 1..4
Buffer StepCrouch(int variant);  // a soft, slow step, variants 1..2
Buffer Jump();
Buffer Land();
Buffer SlidingDoor();
Buffer CreakingDoorLoop();
Buffer AlarmLoop();
Buffer KeypadBeep();
Buffer ErrorBuzz();
Buffer ElectroShot();
Buffer Reload();
Buffer StaminaRestore();
Buffer PhotoShutter();
Buffer FallThud();
Buffer DialogMurmurLoop();
Buffer VehicleEngineLoop();
Buffer GeneratorHumLoop();  // the power station's machines
Buffer AmbientIndoorLoop();
Buffer AmbientOutdoorLoop();

}  // namespace sound_gen
