/*
 * Loads and shows adverts by unit, with house advert views standing for the pictures. A load only
 * queues the ad; OnInput counts its wait down and reports the outcome, after which Show may put it
 * up. Interstitial and rewarded ads share the service's single view, while each banner holds its
 * own. The queue and the view callbacks keep weak pointers, so an ad its owner has dropped simply
 * gets no more reports.
 */
#include "engine/ads/ad_unit_service.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

AdUnitService& AdUnits() {
  return World::Current().GetService<AdUnitService>();
}

UnitAd::~UnitAd() = default;

void UnitAd::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  AdUnits().Load(*this);
}

// A load under way stays in the service's queue; the next OnInput sees the flag and drops it
// without a report.
void UnitAd::Destroy() {
  destroyed_ = true;
  loaded_ = false;
  loading_ = false;
  if (auto* banner = dynamic_cast<BannerView*>(this)) banner->Hide();
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::Show() {
  if (destroyed_ || !loaded_) return;
  AdUnits().Show(*this, dynamic_cast<RewardedAd*>(this) != nullptr);
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size,
                                               AdPosition position) {
  return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
}

void BannerView::Show() {
  // Showing does not use up a banner's load, so one that was closed or hidden can be shown again
  // without another.
  if (destroyed_ || !loaded_ || view_) return;
  std::weak_ptr<UnitAd> self = weak_from_this();
  view_ = HouseAdvertView::Create(HouseAdvertKind::Strip, unitId_, false, [self](HouseAdvertEnd) {
    auto ad = std::static_pointer_cast<BannerView>(self.lock());
    if (!ad) return;
    ad->view_.reset();
    if (ad->onAdClosed) ad->onAdClosed();
  });
  view_->Place(position_ == AdPosition::Top ? StripPlace::TopCenter : StripPlace::BottomCenter);
}

void BannerView::Hide() {
  if (HouseAdvertView* view = view_.get()) view->Remove();
  view_.reset();
}

bool BannerView::isShown() const {
  return static_cast<bool>(view_);
}

AdUnitService::~AdUnitService() = default;

// The callback runs from the next OnInput, not inside this call. A second call changes nothing and
// its callback is not kept.
void AdUnitService::Initialize(std::function<void()> done) {
  if (initialized_) return;
  initialized_ = true;
  initDone_ = std::move(done);
  if (!initDone_) initDone_ = [] {};
}

// Asking again restarts the wait without queueing twice: with a delay of 0.5 and 0.2 left, it goes
// back to 0.5 and one report follows.
void AdUnitService::Load(UnitAd& ad) {
  ad.loaded_ = false;
  ad.loading_ = true;
  ad.untilLoaded_ = fill_.delaySeconds;
  std::weak_ptr<UnitAd> weak = ad.weak_from_this();
  auto same = [&](const std::weak_ptr<UnitAd>& w) { return w.lock().get() == &ad; };
  if (std::none_of(loading_.begin(), loading_.end(), same)) loading_.push_back(weak);
}

void AdUnitService::Show(InterstitialAd& ad, bool rewarded) {
  // Tested before loaded_ is cleared, so an ad refused because another is up keeps its load.
  if (shown_) return;
  ad.loaded_ = false;
  std::weak_ptr<UnitAd> weak = ad.weak_from_this();
  shown_ = HouseAdvertView::Create(
      rewarded ? HouseAdvertKind::Clip : HouseAdvertKind::Card, ad.unitId(), false,
      [this, weak, rewarded](HouseAdvertEnd how) { Ended(weak, rewarded, how); });
  if (ad.onAdOpening) ad.onAdOpening();
}

void AdUnitService::Ended(const std::weak_ptr<UnitAd>& weak, bool rewarded, HouseAdvertEnd how) {
  // Freed before the callbacks, so that a handler can show another ad at once.
  shown_.reset();
  auto ad = std::dynamic_pointer_cast<InterstitialAd>(weak.lock());
  if (!ad) return;
  if (rewarded && how == HouseAdvertEnd::Finished) {
    auto reward = std::static_pointer_cast<RewardedAd>(ad);
    if (reward->onUserEarnedReward) reward->onUserEarnedReward(Reward{});
  }
  if (ad->onAdClosed) ad->onAdClosed();
}

void AdUnitService::OnInput() {
  if (initDone_) {
    auto done = std::move(initDone_);
    initDone_ = nullptr;
    done();
  }
  // Unscaled time, so loads go on while the game is paused at time scale 0.
  const float dt = Time::unscaledDeltaTime();
  std::vector<std::shared_ptr<UnitAd>> finished;
  for (auto it = loading_.begin(); it != loading_.end();) {
    std::shared_ptr<UnitAd> ad = it->lock();
    if (!ad || !ad->loading_ || ad->destroyed_) {
      it = loading_.erase(it);
      continue;
    }
    ad->untilLoaded_ -= dt;
    if (ad->untilLoaded_ > 0) {
      ++it;
      continue;
    }
    ad->loading_ = false;
    // The fill is read when the wait ends, not when the load was asked for.
    ad->loaded_ = fill_.available;
    finished.push_back(std::move(ad));
    it = loading_.erase(it);
  }
  // Reported after the walk: a report may ask for another load.
  for (auto& ad : finished) {
    if (ad->loaded_) {
      if (ad->onAdLoaded) ad->onAdLoaded();
    } else if (ad->onAdFailedToLoad) {
      ad->onAdFailedToLoad("No fill");
    }
  }
}

}  // namespace engine
