/*
 * Runs the web request service against small local HTTP servers, with one kind of server behaviour
 * or address per test. The fixture takes the service from the world, and its helpers start a Get,
 * step frames until nothing is pending and return the answer the callback received. Two tests call
 * Get themselves, one to look at the frames before the answer is released, the other to end a
 * service while its request still runs.
 */
#include "engine/net/web_requests.h"

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/time.h"
#include "support/local_http_server.h"
#include "support/world_fixture.h"

namespace {

using HttpServer = testing_support::LocalHttpServer;
using Answer = engine::Result<engine::TextAnswer>;

class WebRequestsTest : public testing_support::WorldTest {
 protected:
  engine::WebRequests& web() { return world.GetService<engine::WebRequests>(); }

  // Steps frames until every request has been handed back (a generous cap
  // keeps a broken request from hanging the suite; nothing is timed).
  void StepUntilAnswered() {
    // The sleeps alone add up to at least 20 s, so the default 5 s timeout ends a stuck request
    // well before this cap does.
    for (int i = 0; i < 20000 && web().pending() > 0; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(web().pending(), 0) << "the request never came back";
  }

  Answer GetOnce(const std::string& url, engine::TextFetchLimits limits = {}) {
    std::optional<Answer> got;
    web().Get(
        url, [&](const Answer& a) { got.emplace(a); }, limits);
    StepUntilAnswered();
    // An ASSERT in StepUntilAnswered returns from that helper only, so this line is still reached
    // with got empty.
    return got ? *got : Answer(engine::Error{"no completion", url});
  }
};

TEST_F(WebRequestsTest, TheGameLimitsAreFiveSecondsAnd64KiB) {
  engine::TextFetchLimits limits;
  EXPECT_EQ(limits.timeoutMs, 5000);
  EXPECT_EQ(limits.maxBytes, 65536u);
}

// A 404 with a page is still an ok answer: the status is passed on for the caller to judge, and
// only a failed fetch is an error.
TEST_F(WebRequestsTest, AnswersComeBackAsTheyWereSent) {
  struct Case {
    std::string body;
    int status;
  } cases[] = {
      {"off", 200},
      {"on", 200},
      {"", 200},
      {"<!DOCTYPE html><html><body>Not Found</body></html>", 404},
      {std::string(65536, 'a'), 200},  // exactly at the limit still reads
  };
  for (const Case& c : cases) {
    HttpServer server(HttpServer::Mode::Text, c.body, c.status);
    Answer a = GetOnce(server.url());
    ASSERT_TRUE(a.ok()) << a.error().Text();
    EXPECT_EQ(a->status, c.status);
    EXPECT_EQ(a->body, c.body);
  }
}

TEST_F(WebRequestsTest, ARefusedConnectionIsAnError) {
  const int port = HttpServer::RefusingPort();
  Answer a = GetOnce("http://127.0.0.1:" + std::to_string(port) + "/switch.txt");
  EXPECT_FALSE(a.ok());
}

TEST_F(WebRequestsTest, OnlyWebAddressesAreAsked) {
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/switch.txt", "not an address"})
    EXPECT_FALSE(GetOnce(url).ok()) << url;
}

// A body over the limit gives an error, not an answer cut to 65536 bytes.
TEST_F(WebRequestsTest, AnEndlessBodyStopsAtTheLimit) {
  HttpServer server(HttpServer::Mode::Endless);
  Answer a = GetOnce(server.url());
  ASSERT_FALSE(a.ok());
  EXPECT_NE(a.error().message.find("longer than 65536 bytes"), std::string::npos)
      << a.error().Text();
  // The server stopped early because we stopped reading, far short of 10 MiB.
  EXPECT_LT(server.bodyBytesSent(), server.endlessBytes);
}

TEST_F(WebRequestsTest, AServerThatNeverAnswersRunsOutOfTime) {
  HttpServer server(HttpServer::Mode::Silent);
  engine::TextFetchLimits limits;
  // Shortens the wait from 5 s; the size limit keeps its default.
  limits.timeoutMs = 300;
  Answer a = GetOnce(server.url(), limits);
  EXPECT_FALSE(a.ok());
}

TEST_F(WebRequestsTest, FramesGoOnWhileTheServerHoldsTheAnswerAndItArrivesOnTheMainThread) {
  HttpServer server(HttpServer::Mode::Hold, "on");
  std::optional<Answer> got;
  std::thread::id answeredOn;
  web().Get(server.url(), [&](const Answer& a) {
    got.emplace(a);
    answeredOn = std::this_thread::get_id();
  });
  // If Get or a frame waited for the server, these frames could not run
  // before the answer is released.
  for (int i = 0; i < 20000 && !server.requested(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(server.requested());
  const int before = engine::Time::frameCount();
  Step(30);
  EXPECT_EQ(engine::Time::frameCount(), before + 30);
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(web().pending(), 1);
  // Must come before the stepping, or the held request could only time out.
  server.Release();
  StepUntilAnswered();
  ASSERT_TRUE(got.has_value());
  ASSERT_TRUE(got->ok());
  EXPECT_EQ((*got)->body, "on");
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(WebRequestsTest, ARequestStillRunningIsDroppedWithItsService) {
  HttpServer server(HttpServer::Mode::Silent);
  bool called = false;
  {
    // A service of its own, so that the end of the block destroys it while the server and the flag
    // are still alive.
    engine::WebRequests requests(world);
    requests.Get(server.url(), [&](const Answer&) { called = true; });
    for (int i = 0; i < 20000 && !server.requested(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }  // cancelled here: the destructor must not wait out the five seconds
  EXPECT_FALSE(called);
}

}  // namespace
