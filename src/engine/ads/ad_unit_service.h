#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_fill.h"
#include "engine/ads/house_advert.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {

// The targeting a load asks for; the house adverts need none.
struct AdRequest {};

// A banner view's size in points; the standard banner is 320 x 50.
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {}; }
};
enum class AdPosition { Top, Bottom };

// What a rewarded advert gives when watched to its end.
struct Reward {
  std::string type = "reward";
  double amount = 1;
};

// One advert of the ad-unit service, made for a unit identifier, loaded with
// a request and shown once loaded. Its reports (plain callbacks, set by the
// owner before loading) all come on the main thread. Keep it in a
// shared_ptr: the service holds it weakly while it loads or is on screen, so
// dropping it simply ends it.
class UnitAd : public std::enable_shared_from_this<UnitAd> {
 public:
  virtual ~UnitAd();
  const std::string& unitId() const { return unitId_; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Destroy();

  std::function<void()> onAdLoaded;
  std::function<void(const std::string&)> onAdFailedToLoad;

 protected:
  explicit UnitAd(std::string unitId) : unitId_(std::move(unitId)) {}
  friend class AdUnitService;
  std::string unitId_;
  bool loaded_ = false;
  bool loading_ = false;
  bool destroyed_ = false;
  float untilLoaded_ = 0;
};

// A full-screen card; reports opening when shown and closed when the player
// closes it.
class InterstitialAd : public UnitAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string unitId);
  void Show();

  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;

 protected:
  using UnitAd::UnitAd;
};

// A rewarded clip: reward earned when it plays to its end, then closed; a
// skipped clip is closed with no reward.
class RewardedAd : public InterstitialAd {
 public:
  static std::shared_ptr<RewardedAd> Create(std::string unitId);

  std::function<void(const Reward&)> onUserEarnedReward;

 private:
  using InterstitialAd::InterstitialAd;
};

// A banner strip at the top or bottom of the screen, shown once loaded (and
// again with Show after Hide). Closing it reports closed.
class BannerView : public UnitAd {
 public:
  static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
  void Show();
  void Hide();
  bool isShown() const;
  AdPosition position() const { return position_; }

  std::function<void()> onAdClosed;

 private:
  BannerView(std::string unitId, AdSize size, AdPosition position)
      : UnitAd(std::move(unitId)), size_(size), position_(position) {}
  friend class AdUnitService;
  AdSize size_;
  AdPosition position_;
  Ref<HouseAdvertView> view_;
};

// The ad-unit service: initialised once, it loads the adverts asked of it
// (each a delay after its load while its fill is on, else it reports a failed
// load) and puts them on screen as house adverts.
class AdUnitService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Interface;

  explicit AdUnitService(World&) {}
  ~AdUnitService() override;

  // `done` runs at the next frame's input step.
  void Initialize(std::function<void()> done = {});
  bool isInitialized() const { return initialized_; }

  void SetFill(AdFill fill) { fill_ = fill; }
  const AdFill& fill() const { return fill_; }

  // The card or clip on screen, or none.
  HouseAdvertView* shown() const { return shown_.get(); }

  void OnInput() override;

 private:
  friend class UnitAd;
  friend class InterstitialAd;
  friend class BannerView;
  void Load(UnitAd& ad);
  void Show(InterstitialAd& ad, bool rewarded);
  void Ended(const std::weak_ptr<UnitAd>& ad, bool rewarded, HouseAdvertEnd how);

  bool initialized_ = false;
  std::function<void()> initDone_;
  AdFill fill_;
  std::vector<std::weak_ptr<UnitAd>> loading_;
  Ref<HouseAdvertView> shown_;
};

// The current world's ad-unit service.
AdUnitService& AdUnits();

}  // namespace engine
