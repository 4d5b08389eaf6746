#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ads/ad_fill.h"
#include "engine/ads/house_advert.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"

namespace engine {

// How a shown video of the placement service ended.
enum class ShowResult { Failed, Skipped, Finished };

// What a placement shows: a full-screen card (an interstitial), a rewarded
// clip, or a banner strip.
enum class PlacementKind { Interstitial, Rewarded, Banner };

// The reports of the placement service, all on the main thread.
class IPlacementListener {
 public:
  virtual ~IPlacementListener() = default;
  virtual void OnPlacementReady(const std::string& placementId) = 0;
  virtual void OnPlacementError(const std::string& message) = 0;
  virtual void OnPlacementStart(const std::string& placementId) = 0;
  virtual void OnPlacementFinish(const std::string& placementId, ShowResult result) = 0;
};

// The placement service: initialised once with a game identifier, it makes
// its named placements ready (each a delay after initialisation and again
// after each show, while its fill is on), shows one over the game and says
// how the video ended, and shows and hides a banner placement at a screen
// position. It knows "video" (the default, an interstitial), "rewardedVideo"
// and "banner"; a game names others with DefinePlacement.
class PlacementService : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Interface;

  explicit PlacementService(World&);
  ~PlacementService() override;

  void Initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }

  void DefinePlacement(const std::string& placementId, PlacementKind kind);
  void AddListener(IPlacementListener* listener);
  void RemoveListener(IPlacementListener* listener);

  // An empty id means the default placement.
  bool IsReady(const std::string& placementId = "") const;
  void Show(const std::string& placementId = "");

  void SetFill(AdFill fill);
  const AdFill& fill() const { return fill_; }

  // The banner placement: shown at its position until hidden.
  void BannerSetPosition(StripPlace place);
  void BannerShow(const std::string& placementId);
  void BannerHide();
  bool bannerShown() const { return static_cast<bool>(banner_); }

  // The card or clip on screen, or none; the banner strip, or none.
  HouseAdvertView* shown() const { return shown_.get(); }
  HouseAdvertView* banner() const { return banner_.get(); }

  void OnInput() override;

 private:
  struct Placement {
    PlacementKind kind = PlacementKind::Interstitial;
    bool ready = false;
    bool waiting = false;  // counting down to ready
    float untilReady = 0;
  };
  const std::string& Resolve(const std::string& id) const;
  void StartWaiting(Placement& p);
  void Finished(const std::string& id, HouseAdvertEnd how);
  void Finish(const std::string& id, ShowResult result);

  std::string gameId_;
  std::string defaultPlacement_ = "video";
  bool initialized_ = false;
  bool testMode_ = false;
  AdFill fill_;
  std::map<std::string, Placement> placements_;
  std::vector<IPlacementListener*> listeners_;
  Ref<HouseAdvertView> shown_;
  Ref<HouseAdvertView> banner_;
  StripPlace bannerPlace_ = StripPlace::BottomCenter;
};

}  // namespace engine
