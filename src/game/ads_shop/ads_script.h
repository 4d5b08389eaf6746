#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/placement_service.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/data/scene_manager.h"
#include "game/ads_shop/ads_settings.h"

namespace engine {
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace engine

namespace game {

// The game's one advertising component: made in the first scene and kept
// for the whole run, it drives the placement service (tried first) and the
// ad-unit service (the fall-back). Interstitials keep to the play-time rule:
// none in the first 120 seconds of play and 120 seconds of play between two.
// Rewarded adverts are the player's choice and keep to neither the rule nor
// the remote switch.
class AdsScript : public engine::Component, public engine::IPlacementListener {
 public:
  // The live component, or none.
  static AdsScript* Instance() { return instance_.get(); }

  // Adverts blocked by the remote switch (AdBlock); false at process start.
  static inline bool blockAds = false;
  // The reward of the rewarded advert under way: set by ShowRewarded, run
  // once when the reward is earned, then cleared.
  static inline engine::Event<> FinishCallback;
  static inline engine::Event<std::string> FinishHintCallback;
  static inline std::string callbackString;
  // The ad-unit service's current interstitial.
  static inline std::shared_ptr<engine::InterstitialAd> interstitial;

  // The play-time rule, in seconds of GlobalSettings::GameTime.
  static constexpr int kAdsInterval = 120;

  std::string placementId = "rewardedVideo";
  bool testMode = false;
  bool isReady = false;
  float audioListenerBeforePauseValue = 1;
  bool pausedFromPause = false;
  std::shared_ptr<engine::BannerView> bannerView;
  bool bannerViewLoaded = false;
  std::shared_ptr<engine::RewardedAd> rewardedAd;

  // An interstitial if adverts are allowed and (unless forced) the play-time
  // rule allows one; LastAdsTime is set even when no advert was available.
  static void ShowInterstitial(bool forced = false);
  // ShowInterstitial(true) unless adverts are blocked: leaving the pause
  // panel, going back from it to the menu, the end of a catch.
  static void ShowInterstitialForced();

  void ShowRewarded(std::function<void()> callback = {},
                    std::function<void(const std::string&)> hintCallBack = {},
                    const std::string& hintID = "");
  // For scene data (a button, a timeline signal): a rewarded advert that pays nothing of its own.
  void ShowRewardedWithoutReward();
  // As ShowRewarded, but nothing while adverts are blocked.
  void ShowRewardedForced(std::function<void()> callback,
                          std::function<void(const std::string&)> hintCallBack,
                          const std::string& hintID);
  // Hides the placement service's banner and the ad-unit banner view.
  void BannerHide();

  // Pausing the game around an ad-unit advert: time and the global volume.
  void PauseForAdvert();
  void ResumeAfterAdvert();

  // The settings read when this component was made.
  const AdsSettings& settings() const { return settings_; }

  ~AdsScript() override;
  bool RefusesObject() const override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The placement service's reports.
  void OnPlacementReady(const std::string& id) override;
  void OnPlacementError(const std::string& message) override;
  void OnPlacementStart(const std::string& id) override;
  void OnPlacementFinish(const std::string& id, engine::ShowResult result) override;

  void OnSceneLoaded(engine::Scene scene);
  engine::Routine ShowBannerWhenReady();

 private:
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewarded();
  void StorePendingReward(std::function<void()> callback,
                          std::function<void(const std::string&)> hintCallBack,
                          const std::string& hintID);
  void DeliverReward();
  engine::Routine RequestRewardedLater();

  static inline engine::Ref<AdsScript> instance_;
  AdsSettings settings_;
  bool registered_ = false;
  engine::RoutineHandle bannerRoutine_;
  engine::TimerHandle bannerHideTimer_;
};

}  // namespace game
