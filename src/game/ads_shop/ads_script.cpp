/*
 * Chooses when an advert is shown and which of two services shows it, and pays the reward of a
 * rewarded one. Awake keeps one live component, defines the placements and starts listening; Start
 * then requests the ad units with the settings Awake has read. ShowInterstitial and ShowRewarded
 * try the placement service first and the ad unit second. A reward waits in static events until
 * DeliverReward runs it, whichever service reports it earned.
 */
#include "game/ads_shop/ads_script.h"

#include "engine/ads/ad_unit_service.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "game/ads_shop/house_advert_texts.h"
#include "game/framework/global_settings.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AdsScript, "AdsScript") {
  t.Field("placementId", &AdsScript::placementId)
      .Field("testMode", &AdsScript::testMode)
      .Op("BannerHide", &AdsScript::BannerHide)
      .Op("ShowRewarded", &AdsScript::ShowRewardedWithoutReward);
}

namespace {

// Names the pending reward's one subscription in the two events.
const char kPendingReward = 0;

engine::PlacementService* Placements() {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? &world->GetService<engine::PlacementService>() : nullptr;
}

}  // namespace

// Covers a component that goes without its OnDestroy cleanup; OnDestroy lowers registered_, so the
// listener is not removed twice.
AdsScript::~AdsScript() {
  if (registered_)
    if (engine::PlacementService* p = Placements()) p->RemoveListener(this);
}

bool AdsScript::RefusesObject() const {
  return instance_ && instance_.get() != this;
}

void AdsScript::Awake() {
  // A second copy destroys its own object and leaves before registering anything, so the first
  // stays the one listener.
  if (instance_ && instance_.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  settings_ = AdsSettings::Load();
  // The authored name wins; an empty one takes the build's.
  if (placementId.empty()) placementId = settings_.placementId;
  engine::PlacementService& placements = *Placements();
  // Placements and listener are in place before Initialize, so a report made during that call
  // already finds them.
  placements.DefinePlacement(placementId, engine::PlacementKind::Rewarded);
  placements.DefinePlacement(settings_.bannerPlacement, engine::PlacementKind::Banner);
  placements.AddListener(this);
  registered_ = true;
  placements.Initialize(settings_.GooglePlayID, testMode);
  engine::SceneManager::sceneLoaded().Subscribe(this, &AdsScript::OnSceneLoaded);
  GlobalSettings::ChangeLanguage.Subscribe(this, &HouseAdvertLanguageChanged);
  engine::KeepAcrossScenes(&gameObject());
}

void AdsScript::Start() {
  engine::AdUnits().Initialize();
  RequestBanner();
  RequestInterstitial();
  RequestRewarded();
}

void AdsScript::OnDestroy() {
  // A refused copy must not wipe the static reward, interstitial and instance_, which belong to
  // the live component.
  if (instance_.get() != this) return;
  if (engine::PlacementService* p = Placements()) p->RemoveListener(this);
  registered_ = false;
  engine::SceneManager::sceneLoaded().Unsubscribe(this, &AdsScript::OnSceneLoaded);
  GlobalSettings::ChangeLanguage.Unsubscribe(this);
  // The run is over for this component: nothing of it may be called later.
  FinishCallback.Clear();
  FinishHintCallback.Clear();
  callbackString.clear();
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  instance_.reset();
}

void AdsScript::ShowInterstitial(bool forced) {
  if (blockAds) return;
  const int now = GlobalSettings::GameTime();
  // At 119 seconds of play nothing shows. At 300 with the last advert at 200, 180 < 200 refuses;
  // with the last at 180 it passes, as exactly 120 seconds between two are enough.
  if (!forced) {
    if (now < kAdsInterval) return;
    if (now - kAdsInterval < GlobalSettings::LastAdsTime()) return;
  }
  engine::PlacementService* placements = Placements();
  if (placements && placements->IsReady())
    placements->Show();
  else if (interstitial && interstitial->IsLoaded())
    interstitial->Show();
  // Forced adverts stamp the time too, and so push back the next unforced one.
  GlobalSettings::LastAdsTime(now);
}

void AdsScript::ShowInterstitialForced() {
  if (!blockAds) ShowInterstitial(true);
}

void AdsScript::ShowRewarded(std::function<void()> callback,
                             std::function<void(const std::string&)> hintCallBack,
                             const std::string& hintID) {
  if (isReady) {
    // The flag is spent here and comes back through OnPlacementReady; until then requests go to
    // the ad unit. The reward is stored before Show, so a finish reported during that call finds
    // it.
    isReady = false;
    StorePendingReward(std::move(callback), std::move(hintCallBack), hintID);
    if (engine::PlacementService* placements = Placements()) placements->Show(placementId);
    return;
  }
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
  StorePendingReward(std::move(callback), std::move(hintCallBack), hintID);
}

void AdsScript::ShowRewardedWithoutReward() {
  ShowRewarded();
}

void AdsScript::ShowRewardedForced(std::function<void()> callback,
                                   std::function<void(const std::string&)> hintCallBack,
                                   const std::string& hintID) {
  if (!blockAds) ShowRewarded(std::move(callback), std::move(hintCallBack), hintID);
}

void AdsScript::StorePendingReward(std::function<void()> callback,
                                   std::function<void(const std::string&)> hintCallBack,
                                   const std::string& hintID) {
  // One pending reward at a time: a new request replaces the stored one.
  FinishCallback.Clear();
  FinishHintCallback.Clear();
  // An empty function is not subscribed, so a request without a reward leaves the events empty.
  // The subscription is keyed by the address of kPendingReward, not by its value.
  if (callback) FinishCallback.Subscribe(&kPendingReward, std::move(callback));
  if (hintCallBack)
    FinishHintCallback.Subscribe(&kPendingReward,
                                 [fn = std::move(hintCallBack)](std::string id) { fn(id); });
  callbackString = hintID;
}

void AdsScript::DeliverReward() {
  // Taken out before running: a reward that asks for another advert stores
  // the next one, which this one must not clear.
  engine::Event<> callback = FinishCallback;
  engine::Event<std::string> hint = FinishHintCallback;
  const std::string argument = callbackString;
  FinishCallback.Clear();
  FinishHintCallback.Clear();
  callbackString.clear();
  callback.Raise();
  hint.Raise(argument);
  engine::Debug::Log("Reward the player");
}

void AdsScript::OnPlacementReady(const std::string& id) {
  if (id == placementId) isReady = true;
}

void AdsScript::OnPlacementError(const std::string& message) {
  engine::Debug::Log(message);
}

void AdsScript::OnPlacementStart(const std::string&) {
  engine::Debug::Log("End-users triggers an ad");
}

void AdsScript::OnPlacementFinish(const std::string& id, engine::ShowResult result) {
  switch (result) {
    case engine::ShowResult::Finished:
      // The finish of another placement pays nothing. Skipped and Failed run no reward and leave
      // the stored one for the next request to replace.
      if (id == placementId) DeliverReward();
      break;
    case engine::ShowResult::Skipped:
      engine::Debug::Log("The player skipped the video - DO NOT REWARD!");
      break;
    case engine::ShowResult::Failed:
      engine::Debug::Log("Video failed to show");
      break;
  }
}

}  // namespace game
