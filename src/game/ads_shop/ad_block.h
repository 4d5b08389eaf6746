#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/result.h"
#include "engine/core/routine.h"
#include "engine/net/text_fetch.h"

namespace game {

// The remote switch: on creation it asks `blockLink` for a short text, and
// the text "off" (exactly that) blocks adverts for the rest of the run. An
// empty answer or an HTML page (an error page of some server on the way)
// changes nothing; a network error allows adverts. The request runs off the
// main thread, so the game never waits for it.
class AdBlock : public engine::Component {
 public:
  // The switch's address; empty takes the build's (data/settings.json), and
  // an empty one there means no request and adverts allowed.
  std::string blockLink;

  // What an answer (or its failure) does to AdsScript::blockAds.
  static void TakeAnswer(const engine::Result<engine::TextAnswer>& answer);

  void Awake() override;
  // True until the answer has been taken.
  bool waiting() const { return waiting_; }

 private:
  engine::Routine AskSwitch(std::string link);
  bool waiting_ = false;
  std::shared_ptr<std::optional<engine::Result<engine::TextAnswer>>> answer_;
};

}  // namespace game
