/*
 * Shows a banner in the main menu and takes it down in other scenes. OnSceneLoaded starts or stops
 * one waiting routine, which prefers a loaded ad-unit banner, then polls the placement service,
 * and falls back to the ad-unit view when that is not ready in time.
 */
#include "engine/ads/ad_unit_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads_shop/ads_script.h"

// The menu's banner: which service shows it, and for how long.

namespace game {
namespace {

bool InMenu() {
  return engine::SceneManager::GetActiveScene().name == "MainMenu";
}

engine::PlacementService& BannerPlacements() {
  return engine::World::Current().GetService<engine::PlacementService>();
}

// The placement banner stays up this long before it gives the menu back.
constexpr float kBannerSeconds = 30;

}  // namespace

void AdsScript::OnSceneLoaded(engine::Scene) {
  if (InMenu()) {
    if (blockAds) return;
    // Stops an earlier wait, so that two routines never compete for the banner when the menu loads
    // again.
    StopRoutine(bannerRoutine_);
    bannerRoutine_ = StartRoutine(ShowBannerWhenReady());
    engine::Debug::Log("StartBannerShow");
  } else {
    StopRoutine(bannerRoutine_);
    bannerRoutine_ = {};
    BannerHide();
  }
}

engine::Routine AdsScript::ShowBannerWhenReady() {
  co_await engine::Wait::Seconds(0.9);
  if (bannerViewLoaded && bannerView) {
    co_await engine::Wait::Seconds(1);
    // The scene may have changed during the wait, so the menu is checked again.
    if (InMenu() && bannerView) bannerView->Show();
    co_return;
  }
  float waited = 0;
  while (true) {
    engine::PlacementService& placements = BannerPlacements();
    if (placements.IsReady(settings_.bannerPlacement)) {
      placements.BannerSetPosition(engine::StripPlace::TopCenter);
      if (!blockAds) placements.BannerShow(settings_.bannerPlacement);
      engine::Debug::Log("BannerShow");
      // A timer left from an earlier banner would hide this one before its 30 seconds are up.
      CancelInvoke(bannerHideTimer_);
      bannerHideTimer_ = Invoke([this] { BannerHide(); }, kBannerSeconds);
      co_return;
    }
    if (!InMenu()) {
      BannerHide();
      co_return;
    }
    co_await engine::Wait::Seconds(0.1);
    waited += 0.1f;
    if (waited > 1) {
      // Reached after about a second of polling. BannerHide also hides the ad-unit view, so Show
      // has to follow it.
      BannerHide();
      if (bannerView) bannerView->Show();
      co_return;
    }
  }
}

void AdsScript::BannerHide() {
  BannerPlacements().BannerHide();
  if (bannerView) bannerView->Hide();
}

}  // namespace game
