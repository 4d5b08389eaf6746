/*
 * Keeps a table of named placements and moves each through waiting, ready and shown, telling the
 * listeners along the way. Initialize starts the waits, OnInput counts them down, and Show uses up
 * a ready placement by creating a house advert. That advert's end comes back through Finished,
 * which starts the next wait and then reports the result. A banner strip is held apart from the
 * card or clip, so the two can be on screen together.
 */
#include "engine/ads/placement_service.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

PlacementService::PlacementService(World&) {
  placements_["video"].kind = PlacementKind::Interstitial;
  placements_["rewardedVideo"].kind = PlacementKind::Rewarded;
  placements_["banner"].kind = PlacementKind::Banner;
}

PlacementService::~PlacementService() = default;

void PlacementService::Initialize(const std::string& gameId, bool testMode) {
  // The first call wins: a later one changes neither the game identifier nor the test mode.
  if (initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  for (auto& [id, p] : placements_) StartWaiting(p);
}

void PlacementService::DefinePlacement(const std::string& placementId, PlacementKind kind) {
  // An empty name could never be reached, since Resolve turns it into the default placement.
  if (placementId.empty()) return;
  Placement& p = placements_[placementId];
  p.kind = kind;
  // Redefining a placement changes its kind but keeps a wait or readiness it already has. Before
  // initialisation nothing starts here; Initialize does it for the whole table.
  if (initialized_ && !p.ready && !p.waiting) StartWaiting(p);
}

void PlacementService::AddListener(IPlacementListener* listener) {
  // Listeners are held as plain pointers and not owned, so each must be removed before it is
  // destroyed. Adding one twice has no effect.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void PlacementService::RemoveListener(IPlacementListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

const std::string& PlacementService::Resolve(const std::string& id) const {
  return id.empty() ? defaultPlacement_ : id;
}

bool PlacementService::IsReady(const std::string& placementId) const {
  auto it = placements_.find(Resolve(placementId));
  return initialized_ && it != placements_.end() && it->second.ready;
}

void PlacementService::SetFill(AdFill fill) {
  fill_ = fill;
  for (auto& [id, p] : placements_) {
    // Losing the fill drops readiness and waits alike. When it is on, idle placements start a full
    // wait, while those already counting keep their old remaining time.
    if (!fill_.available) {
      p.ready = false;
      p.waiting = false;
    } else if (initialized_ && !p.ready && !p.waiting) {
      StartWaiting(p);
    }
  }
}

void PlacementService::StartWaiting(Placement& p) {
  p.ready = false;
  p.waiting = fill_.available;
  p.untilReady = fill_.delaySeconds;
}

void PlacementService::Show(const std::string& placementId) {
  const std::string id = Resolve(placementId);
  auto it = placements_.find(id);
  if (it == placements_.end() || !IsReady(id) || shown_ ||
      it->second.kind == PlacementKind::Banner) {
    const std::string why = it == placements_.end() ? "no placement \"" + id + "\""
                            : shown_                ? "an advert is already on screen"
                                                    : "placement \"" + id + "\" is not ready";
    // Each round of reports walks a copy of the list, so a listener may add or remove listeners
    // while being called.
    for (IPlacementListener* l : std::vector(listeners_)) l->OnPlacementError(why);
    Finish(id, ShowResult::Failed);
    return;
  }
  // Cleared before the start is reported, so IsReady already answers false to a listener that
  // asks.
  it->second.ready = false;
  it->second.waiting = false;
  const HouseAdvertKind kind =
      it->second.kind == PlacementKind::Rewarded ? HouseAdvertKind::Clip : HouseAdvertKind::Card;
  shown_ = HouseAdvertView::Create(kind, id, testMode_,
                                   [this, id](HouseAdvertEnd how) { Finished(id, how); });
  for (IPlacementListener* l : std::vector(listeners_)) l->OnPlacementStart(id);
}

void PlacementService::Finished(const std::string& id, HouseAdvertEnd how) {
  // The screen is freed and the next wait begun before the report, so a listener may show another
  // ready placement from within OnPlacementFinish.
  shown_.reset();
  auto it = placements_.find(id);
  if (it != placements_.end()) StartWaiting(it->second);
  // A card closed by the player has been seen to its end.
  Finish(id, how == HouseAdvertEnd::Skipped ? ShowResult::Skipped : ShowResult::Finished);
}

void PlacementService::Finish(const std::string& id, ShowResult result) {
  for (IPlacementListener* l : std::vector(listeners_)) l->OnPlacementFinish(id, result);
}

void PlacementService::BannerSetPosition(StripPlace place) {
  bannerPlace_ = place;
  if (banner_) banner_->Place(place);
}

void PlacementService::BannerShow(const std::string& placementId) {
  // Showing a banner doesn't use up its readiness, so it can return after hiding without a new
  // wait.
  if (banner_ || !IsReady(placementId)) return;
  banner_ = HouseAdvertView::Create(HouseAdvertKind::Strip, placementId, testMode_,
                                    [this](HouseAdvertEnd) { banner_.reset(); });
  banner_->Place(bannerPlace_);
}

void PlacementService::BannerHide() {
  if (HouseAdvertView* view = banner_.get()) view->Remove();
  // Remove makes no report, so the callback given in BannerShow doesn't run and the reference is
  // cleared here.
  banner_.reset();
}

void PlacementService::OnInput() {
  const float dt = Time::unscaledDeltaTime();
  // Names are gathered first and reported after the loop, so listeners run only once the whole
  // table is up to date and not while it is being walked.
  std::vector<std::string> nowReady;
  for (auto& [id, p] : placements_) {
    if (!p.waiting) continue;
    p.untilReady -= dt;
    if (p.untilReady > 0) continue;
    p.waiting = false;
    p.ready = true;
    nowReady.push_back(id);
  }
  for (const std::string& id : nowReady)
    for (IPlacementListener* l : std::vector(listeners_)) l->OnPlacementReady(id);
}

}  // namespace engine
