// The remote switch: only an exact "off" blocks adverts; pages and empty
// answers change nothing; a failed request allows them. Tested against a
// server on loopback that the test starts.
#include "game/ads_shop/ad_block.h"

#include <chrono>
#include <thread>

#include "ads_fixture.h"
#include "engine/net/web_requests.h"
#include "support/local_http_server.h"

namespace game {
namespace {

using Server = testing_support::LocalHttpServer;
using Answer = engine::Result<engine::TextAnswer>;

Answer Body(std::string body, long status = 200) {
  return engine::TextAnswer{status, body};
}

const char kErrorPage[] =
    "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
    "<body>off</body></html>";

TEST(AdBlockAnswer, OnlyAnExactOffBlocksAndPagesChangeNothing) {
  struct Case {
    Answer answer;
    bool before;
    bool after;
  } cases[] = {
      {Body("off"), false, true},
      {Body("off"), true, true},
      {Body("Off"), true, false},
      {Body("off "), true, false},
      {Body(" off"), true, false},
      {Body("off\n"), true, false},
      {Body("on"), true, false},
      {Body(""), true, true},  // empty: unchanged
      {Body(""), false, false},
      {Body(kErrorPage, 502), true, true},  // a page: unchanged, whatever it holds
      {Body(kErrorPage, 502), false, false},
      {Body("<!doctype html><p>off</p>"), false, false},
      {engine::Error{"Connection refused", "http://127.0.0.1/"}, true, false},  // unblocks
  };
  for (const Case& c : cases) {
    const std::string what = c.answer ? "\"" + c.answer->body + "\"" : c.answer.error().message;
    SCOPED_TRACE(what + (c.before ? " from blocked" : " from allowed"));
    AdsScript::blockAds = c.before;
    AdBlock::TakeAnswer(c.answer);
    EXPECT_EQ(AdsScript::blockAds, c.after);
  }
  AdsScript::blockAds = false;
}

TEST(AdBlockAnswer, WritesTheAnswerAndBreakForAPage) {
  engine::Debug::Capture log;
  AdBlock::TakeAnswer(Body(kErrorPage, 502));
  EXPECT_TRUE(log.Contains("502 Bad Gateway"));
  EXPECT_EQ(log.Count("Break"), 1);
  AdsScript::blockAds = false;
}

class AdBlockSwitch : public AdsBase {
 protected:
  // A switch asking `url`, stepped until it has its answer (the request runs
  // on its own thread; the cap keeps a fault from hanging the suite).
  void Ask(const std::string& url) { AskWith(*MakeSwitch(url)); }
  // The address is set before the switch wakes, as scene data sets it.
  AdBlock* MakeSwitch(const std::string& url) {
    engine::GameObject* go = engine::GameObject::CreateDormant("Switch");
    AdBlock* block = go->AddComponent<AdBlock>();
    block->blockLink = url;
    go->Awaken();
    return block;
  }
  void AskWith(AdBlock& block) {
    for (int i = 0; i < 30000 && block.waiting(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(block.waiting()) << "the switch never had its answer";
  }
};

TEST_F(AdBlockSwitch, TheAnswersOfARealServer) {
  struct Case {
    Server::Mode mode;
    std::string body;
    int status;
    bool before;
    bool after;
  } cases[] = {
      {Server::Mode::Text, "off", 200, false, true},
      {Server::Mode::Text, "on", 200, true, false},
      {Server::Mode::Text, kErrorPage, 404, true, true},
      {Server::Mode::Text, "", 200, true, true},
      {Server::Mode::Endless, "", 200, true, false},  // past 64 KiB: an error, so allowed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.body + "\"");
    Server server(c.mode, c.body, c.status);
    AdsScript::blockAds = c.before;
    Ask(server.url());
    EXPECT_EQ(AdsScript::blockAds, c.after);
  }
}

TEST_F(AdBlockSwitch, ARefusedConnectionAllowsAdverts) {
  AdsScript::blockAds = true;
  Ask("http://127.0.0.1:" + std::to_string(Server::RefusingPort()) + "/switch.txt");
  EXPECT_FALSE(AdsScript::blockAds);
}

TEST_F(AdBlockSwitch, AServerPastTheTimeLimitAllowsAdvertsAndTheGameRunsMeanwhile) {
  Server server(Server::Mode::Silent);
  AdsScript::blockAds = true;
  AdBlock* block = MakeSwitch(server.url());
  const int before = engine::Time::frameCount();
  Step(60);
  EXPECT_EQ(engine::Time::frameCount(), before + 60) << "frames go on while it waits";
  EXPECT_TRUE(block->waiting());
  EXPECT_TRUE(AdsScript::blockAds) << "until the answer the switch is as it was";
  AskWith(*block);  // the five-second limit runs out
  EXPECT_FALSE(AdsScript::blockAds);
}

TEST_F(AdBlockSwitch, AnEmptyAddressAsksNothing) {
  AdBlock* block = Make("Switch")->AddComponent<AdBlock>();
  EXPECT_FALSE(block->waiting());
  Step();
  EXPECT_EQ(world.GetService<engine::WebRequests>().pending(), 0);
  EXPECT_FALSE(AdsScript::blockAds);
}

}  // namespace
}  // namespace game
