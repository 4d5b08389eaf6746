#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/math/vector3.h"
#include "game/audio/mixer_group.h"

namespace engine {
class Collider;
class Component;
class GameObject;
}  // namespace engine

namespace game {
class Storyline;
}

namespace game::detail {

// What the level's quest scripts share: who the player is, what the storyline says,
// and the one sound each of them plays.

// Whether the collider belongs to the player's own body object (not to a child of it,
// such as the outline helper).
bool IsPlayerBody(const engine::Collider& other);
bool IsPlayerBody(const engine::GameObject* object);

// False without a storyline or with an empty name.
bool QuestUnderWay(std::string_view questName);
bool QuestDone(std::string_view questName);

// The clip once where the player stands (where the sound itself happens when there is
// no player), at full volume in `group`.
void PlayAtPlayer(const std::shared_ptr<engine::AudioClip>& clip, MixerGroup group);

// "Class 'Object': what" in the log, once per component and fault, so a script missing a
// reference says so once and the game goes on.
void ReportOnce(const engine::Component& script, std::string_view className, std::string_view what);

}  // namespace game::detail
