/*
 * Plays a scene's positioned sounds, background music and ambient loop. A positioned sound gets a
 * priority from its distance to the player, then a pooled source and a mixer group; a routine or
 * the loop's stop handle later releases the source. Music runs in one routine that fades between
 * clips and, when it ends, picks the next from the current playlist. Pursuit, indoor and intro
 * events swap playlists or stop and restart the players, while two stop flags hold back the indoor
 * and outdoor switches. The pool is built in AwakeInit and the mixer groups in Start, so
 * positioned sounds need both.
 */
#include "game/audio/audio_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/register.h"
#include "engine/math/random.h"
#include "game/ai/ai_data_about_player.h"
#include "game/ai/trigger_reaction_controller.h"
#include "game/player/fps_animator_controller.h"
#include "game/story/storyline.h"

namespace game {

// PlayAmbientClip has two overloads, so the cast is needed to pick the one without arguments.
ENGINE_REGISTER_COMPONENT(AudioController, "AudioController") {
  t.Field("audioSourceCount", &AudioController::audioSourceCount)
      .Field("mixer", &AudioController::mixer)
      .Field("priorityByDistance", &AudioController::priorityByDistance)
      .Field("music", &AudioController::music)
      .Field("ambientClips", &AudioController::ambientClips)
      .Field("disturbingMusic", &AudioController::disturbingMusic)
      .Field("smoothTransitionTime", &AudioController::smoothTransitionTime)
      .Field("indoorMusic", &AudioController::indoorMusic)
      .Field("outdoorMusic", &AudioController::outdoorMusic)
      .Field("indoorAmbient", &AudioController::indoorAmbient)
      .Field("outdoorAmbient", &AudioController::outdoorAmbient)
      .Op("PlayAmbientClip",
          static_cast<void (AudioController::*)()>(&AudioController::PlayAmbientClip))
      .Op("StopMusicPlayer", &AudioController::StopMusicPlayer)
      .Op("StopAmbientPlayer", &AudioController::StopAmbientPlayer)
      .Op("RestorePlayLists", &AudioController::RestorePlayLists)
      .Op("StartPlayDefaultBackgroundMusicClip",
          &AudioController::StartPlayDefaultBackgroundMusicClip);
}

namespace {

// Gives null for an empty list, which callers must check. The index relies on Range leaving out
// its upper bound: three clips give 0, 1 or 2.
std::shared_ptr<engine::AudioClip> PickRandom(const ClipList& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

// Whether the player is inside a building, as the indoor detector last decided.
bool PlayerIndoors() {
  return TriggerReactionController::indoor();
}

}  // namespace

void AudioController::AwakeInit() {
  InitAudioSources();
}

void AudioController::InitAudioSources() {
  audioSources.clear();
  // A count of zero leaves the pool empty, and every positioned sound is then dropped.
  for (int i = 0; i < audioSourceCount; ++i) {
    engine::GameObject* go =
        engine::GameObject::Create("AudioSource_" + std::to_string(i), &transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    // PlaySoundAtPosition starts playback itself, once the clip and position are set.
    source->playOnAwake = false;
    audioSources.emplace_back(source);
    // Inactive means free, so the whole pool starts out available.
    go->SetActive(false);
  }
  musicPlayer = GetComponent<engine::AudioSource>();
  ambientPlayer = nullptr;
  if (engine::Transform* child = transform().Find("AmbientPlayer"))
    ambientPlayer = child->gameObject().GetComponent<engine::AudioSource>();
  if (!musicPlayer) engine::Debug::Log("AudioController: no AudioSource for the music");
  if (!ambientPlayer) engine::Debug::Log("AudioController: \"AmbientPlayer\" not found");
}

// The first clips come from music and ambientClips as they were set up; the indoor and outdoor
// lists come in only with a detector event or RestorePlayLists.
void AudioController::Start() {
  groups.clear();
  if (mixer) groups = mixer->FindMatchingGroups("Master");
  StartPlayDefaultBackgroundMusicClip();
  PlayAmbientClip(nullptr);
}

// The pursuit, indoor and intro events belong to the shared knowledge about the
// player, the indoor detector and the storyline; each event's handlers run in
// the order the service needs.
void AudioController::OnEnable() {
  AIDataAboutPlayer::e_pursuitStarted.Subscribe(this, &AudioController::OnPursuitStarted);
  AIDataAboutPlayer::e_pursuitFinished.Subscribe(this, &AudioController::OnPursuitFinished);
  TriggerReactionController::e_PlayerIndoor.Subscribe(this, &AudioController::IndoorAmbientSwitch);
  TriggerReactionController::e_PlayerIndoor.Subscribe(this, &AudioController::IndoorMusicSwitch);
  TriggerReactionController::e_PlayerOutdoor.Subscribe(this,
                                                       &AudioController::OutdoorAmbientSwitch);
  TriggerReactionController::e_PlayerOutdoor.Subscribe(this, &AudioController::OutdoorMusicSwitch);
  Storyline::e_StartIntro.Subscribe(this, &AudioController::OnStartIntro);
  Storyline::e_FinishIntro.Subscribe(this, &AudioController::OnFinishIntro);
}

// Mirrors OnEnable pair by pair. The detector's events are static and outlive this object, so a
// subscription left behind would still call it.
void AudioController::OnDisable() {
  AIDataAboutPlayer::e_pursuitStarted.Unsubscribe(this, &AudioController::OnPursuitStarted);
  AIDataAboutPlayer::e_pursuitFinished.Unsubscribe(this, &AudioController::OnPursuitFinished);
  TriggerReactionController::e_PlayerIndoor.Unsubscribe(this,
                                                        &AudioController::IndoorAmbientSwitch);
  TriggerReactionController::e_PlayerIndoor.Unsubscribe(this, &AudioController::IndoorMusicSwitch);
  TriggerReactionController::e_PlayerOutdoor.Unsubscribe(this,
                                                         &AudioController::OutdoorAmbientSwitch);
  TriggerReactionController::e_PlayerOutdoor.Unsubscribe(this,
                                                         &AudioController::OutdoorMusicSwitch);
  Storyline::e_StartIntro.Unsubscribe(this, &AudioController::OnStartIntro);
  Storyline::e_FinishIntro.Unsubscribe(this, &AudioController::OnFinishIntro);
}

void AudioController::OnPursuitStarted() {
  StartPlayDisturbingMusic();
  StopAmbientPlayer();
}
// Starting the default music clears the loop flag and replaces the pursuit routine, so the pursuit
// clip fades out before the new one begins.
void AudioController::OnPursuitFinished() {
  StartPlayDefaultBackgroundMusicClip();
  PlayAmbientClip();
}
void AudioController::OnStartIntro() {
  StopAmbientPlayer();
  StopMusicPlayer();
}
// RestorePlayLists has to come first: it chooses the lists that the next two calls draw from, and
// it clears both stop flags.
void AudioController::OnFinishIntro() {
  RestorePlayLists();
  PlayAmbientClip();
  StartPlayDefaultBackgroundMusicClip();
}

// A stopped ambience keeps its list too, so a verdict during the intro changes nothing here;
// RestorePlayLists catches up from the detector's last verdict.
void AudioController::IndoorAmbientSwitch() {
  if (ambientStoped) return;
  ambientClips = indoorAmbient;
  PlayAmbientClip(nullptr);
}
// The detector raises its event even for an unchanged verdict, so a repeat also picks a clip anew
// and fades over to it.
void AudioController::IndoorMusicSwitch() {
  if (musicStoped) return;
  music = indoorMusic;
  StartPlayDefaultBackgroundMusicClip();
}
void AudioController::OutdoorAmbientSwitch() {
  if (ambientStoped) return;
  ambientClips = outdoorAmbient;
  PlayAmbientClip(nullptr);
}
void AudioController::OutdoorMusicSwitch() {
  if (musicStoped) return;
  music = outdoorMusic;
  StartPlayDefaultBackgroundMusicClip();
}

// Looks the distance up in the curve and rounds it to a whole number, which FindFreeAudioSource
// compares with the priorities of busy sources. A larger number wins there.
int AudioController::PriorityAt(engine::Vector3 soundPosition) const {
  // Without a player (the menu) every sound counts as close by.
  float d = 0;
  if (FPSAnimatorController* body = FPSAnimatorController::Instance())
    if (body->playerTransform)
      d = engine::Vector3::Distance(soundPosition, body->playerTransform->position());
  // Halves go to the even neighbour, as the default rounding mode does.
  return static_cast<int>(std::nearbyint(priorityByDistance.Evaluate(d)));
}

void AudioController::PlaySoundAtPosition(engine::Vector3 soundPosition,
                                          std::shared_ptr<engine::AudioClip> clip,
                                          MixerGroup mixerGroup, float volume) {
  // Only loops fill the handle, so this one stays empty.
  std::optional<FuncNSource> dropped;
  PlaySoundAtPosition(soundPosition, std::move(clip), mixerGroup, dropped, false, volume);
}

void AudioController::PlaySoundAtPosition(engine::Vector3 soundPosition,
                                          std::shared_ptr<engine::AudioClip> clip,
                                          MixerGroup mixerGroup,
                                          std::optional<FuncNSource>& funcNSource, bool loop,
                                          float volume) {
  // Cleared up front so that a dropped sound leaves no old handle behind. This does not stop a
  // loop the handle still refers to; the caller has to do that before reusing the variable.
  funcNSource.reset();
  int clipPriority = PriorityAt(soundPosition);
  engine::AudioSource* source = FindFreeAudioSource(clipPriority);
  std::shared_ptr<engine::AudioMixerGroup> group = FindNeededMixerGroup(mixerGroup);
  // Nothing has been changed on the source yet, so a sound without a mixer group leaves the pool
  // as it was.
  if (!source || !group) return;
  PlaySoundAtPosition(soundPosition, std::move(clip), std::move(group), *source, clipPriority,
                      funcNSource, loop, volume);
}

void AudioController::PlaySoundAtPosition(engine::Vector3 soundPosition,
                                          std::shared_ptr<engine::AudioClip> clip,
                                          std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup,
                                          engine::AudioSource& source, int priority,
                                          std::optional<FuncNSource>& funcNSource, bool loop,
                                          float volume, float spatialBlend, float maxDistance) {
  // Activating the object marks the source busy for FindFreeAudioSource. Every setting below is
  // written on each use, because the source may still carry those of its previous sound.
  source.gameObject().SetActive(true);
  source.priority = priority;
  source.clip = std::move(clip);
  source.volume = volume;
  source.spatialBlend = spatialBlend;
  source.maxDistance = maxDistance;
  source.transform().position(soundPosition);
  source.outputAudioMixerGroup = std::move(audioMixerGroup);
  if (loop) {
    PlaySoundLoop(source, funcNSource);
  } else {
    StartRoutine(PlaySoundCor(engine::Ref<engine::AudioSource>(&source)));
  }
}

// No routine releases a loop: its source stays busy until the handle is used or another sound's
// release falls due on it.
void AudioController::PlaySoundLoop(engine::AudioSource& source,
                                    std::optional<FuncNSource>& setCallbackFunc) {
  source.loop = true;
  source.Play();
  setCallbackFunc = FuncNSource(&AudioController::StopSoundLoop, &source);
}

// Deactivating the object is what returns the source to the pool. The loop flag is left alone,
// since both ways of playing set it anew.
void AudioController::StopSoundLoop(engine::AudioSource* source) {
  if (!source) return;
  source->transform().position(engine::Vector3::zero());
  source->clip = nullptr;
  source->gameObject().SetActive(false);
}

engine::Routine AudioController::PlaySoundCor(engine::Ref<engine::AudioSource> source) {
  source->loop = false;
  source->Play();
  // The length is read before the wait, so a later change of clip does not move the release. A
  // null clip waits zero seconds.
  float length = source->clip ? source->clip->length() : 0;
  co_await engine::Wait::Seconds(length);
  // Never cancelled: if a later sound took the source over, this release cuts it.
  StopSoundLoop(source.get());
}

// Takes the first free source, else the first busy one with a strictly lower priority, not the
// lowest of all. With busy priorities 15 and 10, a sound of 20 takes the 15; a sound of 10 gets
// null and is dropped.
engine::AudioSource* AudioController::FindFreeAudioSource(int clipPriority) {
  for (const auto& s : audioSources)
    if (s && !s->gameObject().activeSelf()) return s.get();
  for (const auto& s : audioSources)
    if (s && s->priority < clipPriority) return s.get();
  return nullptr;
}

// Matches by exact name among the groups collected in Start; without a mixer that list is empty
// and the result is null.
std::shared_ptr<engine::AudioMixerGroup> AudioController::FindNeededMixerGroup(
    MixerGroup mixerGroup) const {
  std::string_view name = MixerGroupName(mixerGroup);
  for (const auto& g : groups)
    if (g && g->name() == name) return g;
  return nullptr;
}

void AudioController::SetGroupVolume(const std::string& groupName, float value) {
  if (mixer) mixer->SetFloat(groupName, value);
}

// Starts music even after StopMusicPlayer. With an empty list the running clip plays on to its end
// and nothing follows it.
void AudioController::MusicClipsSet(ClipList clips) {
  music = std::move(clips);
  StartPlayDefaultBackgroundMusicClip();
}

// An empty list leaves the present ambient clip looping.
void AudioController::AmbientClipsSet(ClipList clips) {
  ambientClips = std::move(clips);
  PlayAmbientClip(nullptr);
}

// Ends only the routine. The source plays on at its present volume, and the next routine fades out
// from there.
void AudioController::StopMusicRoutine() {
  if (playMusicClipCor) StopRoutine(playMusicClipCor);
  playMusicClipCor = {};
}

void AudioController::StartMusicRoutine(std::shared_ptr<engine::AudioClip> clip, float volume,
                                        bool forced) {
  // Two routines would both write the music source's volume, so the old one ends before the new
  // one starts.
  StopMusicRoutine();
  playMusicClipCor = StartRoutine(PlayMusicClipCor(std::move(clip), volume, forced));
}

void AudioController::StartPlayDefaultBackgroundMusicClip() {
  // A forced clip's routine waits for as long as this flag holds. Clearing it lets that clip fade
  // out even when the playlist is empty and no new routine replaces it.
  if (musicPlayer) musicPlayer->loop = false;
  std::shared_ptr<engine::AudioClip> clip = PickRandom(music);
  if (!clip) return;
  StartMusicRoutine(std::move(clip), 1.0f, false);
}

void AudioController::StartPlayDisturbingMusic() {
  StopMusicRoutine();
  if (disturbingMusic) StartMusicRoutine(disturbingMusic, 0.4f, true);
}

void AudioController::ForcedStartPlayMusicClip(std::shared_ptr<engine::AudioClip> clip,
                                               float volume) {
  if (!clip) return;
  StartMusicRoutine(std::move(clip), volume, true);
}

// With the default transition of 2 seconds each fade lasts 1. A forced clip loops until its flag
// is cleared or the source stops; any other plays once. Both then fade out and hand over to the
// default playlist. A transition of 0 skips the fade loops, so nothing divides by zero.
engine::Routine AudioController::PlayMusicClipCor(std::shared_ptr<engine::AudioClip> clip,
                                                  float volume, bool forcedChange) {
  engine::Ref<engine::AudioSource> player = musicPlayer;
  if (!player) co_return;
  const float half = smoothTransitionTime * 0.5f;
  // 1. Fade the old music out.
  if (player->isPlaying()) {
    float timer = 0, startVolume = player->volume;
    while (timer < half) {
      timer += engine::Time::deltaTime();
      // Falls in a straight line: from 0.4, a quarter of the way through, it is 0.3. The last
      // frame may pass the end of the fade, hence the lower bound of 0.
      player->volume = player->volume > 0 ? std::max(0.0f, startVolume * (half - timer) / half) : 0;
      co_await engine::Wait::NextFrame();
    }
    player->volume = 0;
  }
  // 2. Start the new clip silent, 3. and fade it in.
  if (forcedChange) player->loop = true;
  player->clip = clip;
  player->volume = 0;
  player->Play();
  float timer = 0;
  while (timer < half) {
    timer += engine::Time::deltaTime();
    player->volume = player->volume < volume ? volume * timer / half : volume;
    co_await engine::Wait::NextFrame();
  }
  // Frame steps rarely land exactly on the fade's end, so the target is set outright.
  player->volume = volume;
  // 4./5. Play it through, or while the loop holds.
  if (!forcedChange) {
    // The two fades are part of the clip's length: a 60 second clip has 1 second in, 58 here and 1
    // out. One shorter than the transition goes straight to the fade-out.
    float rest = clip->length() - smoothTransitionTime;
    if (rest > 0) co_await engine::Wait::Seconds(rest);
  } else {
    while (player->isPlaying() && player->loop) co_await engine::Wait::NextFrame();
  }
  timer = 0;
  float startVolume = player->volume;
  while (timer < half) {
    timer += engine::Time::deltaTime();
    player->volume = player->volume > 0 ? std::max(0.0f, startVolume * (half - timer) / half) : 0;
    co_await engine::Wait::NextFrame();
  }
  player->volume = 0;
  // The handle refers to this very routine, so it is cleared before the call below, whose
  // StopMusicRoutine would otherwise try to stop its own caller.
  playMusicClipCor = {};
  StartPlayDefaultBackgroundMusicClip();
}

// Switches at once, without a fade, and loops the clip until the next call. Null asks for a random
// clip from the current list.
void AudioController::PlayAmbientClip(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) clip = PickRandom(ambientClips);
  if (!clip || !ambientPlayer) return;
  ambientPlayer->loop = true;
  ambientPlayer->clip = std::move(clip);
  ambientPlayer->Play();
}

// Stopping the source alone would not be enough: the routine would go on and start the next clip.
// The flag makes indoor and outdoor switches leave the music alone until RestorePlayLists.
void AudioController::StopMusicPlayer() {
  if (musicPlayer) musicPlayer->Stop();
  StopMusicRoutine();
  musicStoped = true;
}

void AudioController::StopAmbientPlayer() {
  if (ambientPlayer) ambientPlayer->Stop();
  ambientStoped = true;
}

// Only chooses lists and clears the flags; the caller starts the players afterwards.
void AudioController::RestorePlayLists() {
  if (PlayerIndoors()) {
    music = indoorMusic;
    ambientClips = indoorAmbient;
  } else {
    music = outdoorMusic;
    ambientClips = outdoorAmbient;
  }
  musicStoped = false;
  ambientStoped = false;
}

}  // namespace game
