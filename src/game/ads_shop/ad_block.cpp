/*
 * Asks a remote address whether adverts are blocked and puts the result in AdsScript::blockAds.
 * Awake picks the link and starts the AskSwitch routine, which sends the request, waits until the
 * completion has filled a shared slot, and hands its content to TakeAnswer. TakeAnswer is static
 * and works from the answer alone.
 */
#include "game/ads_shop/ad_block.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/register.h"
#include "engine/net/web_requests.h"
#include "game/ads_shop/ads_script.h"
#include "game/ads_shop/ads_settings.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AdBlock, "AdBlock") {
  t.Field("blockLink", &AdBlock::blockLink);
}

void AdBlock::TakeAnswer(const engine::Result<engine::TextAnswer>& answer) {
  if (!answer) {
    engine::Debug::Log(answer.error().Text());
    AdsScript::blockAds = false;
    return;
  }
  const std::string& text = answer->body;
  engine::Debug::Log(text);
  if (text.empty() || text.find("!DOCTYPE") != std::string::npos ||
      text.find("!doctype") != std::string::npos) {
    engine::Debug::Log("Break");
    return;
  }
  // The match is exact: "off" followed by a line break does not block, and sets the flag to false.
  AdsScript::blockAds = text == "off";
}

void AdBlock::Awake() {
  std::string link = blockLink.empty() ? AdsSettings::Load().blockLink : blockLink;
  if (link.empty()) return;
  waiting_ = true;
  StartRoutine(AskSwitch(std::move(link)));
}

engine::Routine AdBlock::AskSwitch(std::string link) {
  // Shared with the completion, which may come after this component is gone.
  answer_ = std::make_shared<std::optional<engine::Result<engine::TextAnswer>>>();
  engine::World::Current().GetService<engine::WebRequests>().Get(
      link,
      [answer = answer_](const engine::Result<engine::TextAnswer>& r) { answer->emplace(r); });
  // The condition captures only `this`: a routine ends with its component.
  co_await engine::Wait::Until([this] { return answer_->has_value(); });
  waiting_ = false;
  // The argument refers into the shared slot, so answer_ is released only after this returns.
  TakeAnswer(**answer_);
  answer_.reset();
}

}  // namespace game
