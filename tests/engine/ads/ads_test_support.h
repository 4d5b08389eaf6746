#pragma once

#include <string>
#include <vector>

#include "engine/ads/house_advert.h"
#include "engine/ads/placement_service.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "support/ui_world.h"

namespace ads_test {

// Writes every report of the placement service as one line.
struct ListenerLog : engine::IPlacementListener {
  std::vector<std::string> lines;
  void OnPlacementReady(const std::string& id) override { lines.push_back("ready " + id); }
  void OnPlacementError(const std::string& m) override { lines.push_back("error " + m); }
  void OnPlacementStart(const std::string& id) override { lines.push_back("start " + id); }
  void OnPlacementFinish(const std::string& id, engine::ShowResult r) override {
    const char* how[] = {"failed", "skipped", "finished"};
    lines.push_back("finish " + id + " " + how[static_cast<int>(r)]);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

class AdsWorld : public testing_support::UiTest {
 protected:
  // Taps the advert's close (or skip) button where it is drawn on screen.
  void TapClose(engine::HouseAdvertView* view) {
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->closeButton(), nullptr);
    Step();  // let a new advert's interface wake and lay out
    engine::RectTransform& rt = engine::RectTransformOf(view->closeButton()->gameObject());
    Tap(rt.screenRect().center());
  }
};

}  // namespace ads_test
