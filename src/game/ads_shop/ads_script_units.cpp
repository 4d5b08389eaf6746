/*
 * Creates the ad-unit banner, interstitial and rewarded advert and wires their callbacks to the
 * component. An opening interstitial or rewarded advert stops time and sound; its closing restores
 * them and requests a successor. The callbacks hold a Ref and test it, so one that arrives after
 * the component has gone does nothing.
 */
#include "engine/ads/ad_unit_service.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/data/scene_manager.h"
#include "game/ads_shop/ads_script.h"

// The ad-unit service's three adverts and the pause around them.

namespace game {

void AdsScript::RequestBanner() {
  if (engine::SceneManager::GetActiveScene().name != "MainMenu") return;
  if (bannerView) bannerView->Destroy();
  bannerViewLoaded = false;
  bannerView = engine::BannerView::Create(settings_.bannerUnitId, engine::AdSize::Banner(),
                                          engine::AdPosition::Top);
  engine::Ref<AdsScript> self(this);
  // ShowBannerWhenReady reads this flag to choose between this view and the placement banner.
  bannerView->onAdLoaded = [self] {
    if (self) self->bannerViewLoaded = true;
  };
  bannerView->onAdClosed = [self] {
    if (self) self->bannerViewLoaded = false;
  };
  bannerView->LoadAd(engine::AdRequest{});
}

void AdsScript::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = engine::InterstitialAd::Create(settings_.interstitialUnitId);
  engine::Ref<AdsScript> self(this);
  interstitial->onAdOpening = [self] {
    if (self) self->PauseForAdvert();
  };
  interstitial->onAdClosed = [self] {
    if (!self) return;
    self->RequestInterstitial();
    self->ResumeAfterAdvert();
  };
  interstitial->LoadAd(engine::AdRequest{});
}

void AdsScript::RequestRewarded() {
  rewardedAd = engine::RewardedAd::Create(settings_.rewardedUnitId);
  engine::Ref<AdsScript> self(this);
  // Payment hangs on this report and not on closing, so an advert closed before the reward is
  // earned pays nothing.
  rewardedAd->onUserEarnedReward = [self](const engine::Reward&) {
    if (self) self->DeliverReward();
  };
  rewardedAd->onAdOpening = [self] {
    if (self) self->PauseForAdvert();
  };
  rewardedAd->onAdClosed = [self] {
    if (!self) return;
    self->ResumeAfterAdvert();
    self->StartRoutine(self->RequestRewardedLater());
  };
  rewardedAd->LoadAd(engine::AdRequest{});
}

engine::Routine AdsScript::RequestRewardedLater() {
  // Real time: the game may still be paused by its own panel.
  co_await engine::Wait::RealSeconds(1);
  RequestRewarded();
}

void AdsScript::PauseForAdvert() {
  // Despite its name, the flag is true when the game was running. With time at 1 and volume at
  // 0.8, it becomes true and 0.8 is kept; resuming restores both. With time already at 0 it is
  // false, and resuming restores the volume alone.
  pausedFromPause = engine::Time::timeScale() != 0;
  engine::Time::timeScale(0);
  audioListenerBeforePauseValue = engine::AudioListener::volume();
  engine::AudioListener::volume(0);
}

void AdsScript::ResumeAfterAdvert() {
  engine::AudioListener::volume(audioListenerBeforePauseValue);
  // A game its own pause panel had stopped stays stopped.
  if (pausedFromPause) engine::Time::timeScale(1);
}

}  // namespace game
