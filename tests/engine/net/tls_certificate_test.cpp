// The remote switch's GET over HTTPS refuses a server whose certificate the
// machine does not trust, and hands the game nothing from it. The server is a
// real TLS server on loopback with a certificate made for the test; trusting
// that certificate by hand shows it does answer, so a refusal is the check.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/text_fetch.h"
#include "engine/net/web_requests.h"
#include "support/local_tls_server.h"
#include "support/world_fixture.h"

namespace {

using Server = testing_support::LocalTlsServer;
using Answer = engine::Result<engine::TextAnswer>;

class TlsCertificateTest : public testing_support::WorldTest {};

TEST_F(TlsCertificateTest, TheTestServerAnswersAClientThatTrustsItsCertificate) {
  Server server(Server::Certificate::SelfSigned, "off");
  ASSERT_EQ(server.error(), "");
  EXPECT_EQ(testing_support::FetchTrustingOnly(server), "off");
  EXPECT_EQ(server.answers(), 1);
}

TEST_F(TlsCertificateTest, ABadCertificateIsRefusedAndNothingIsDelivered) {
  struct Case {
    const char* what;
    Server::Certificate kind;
  } cases[] = {
      {"signed by itself", Server::Certificate::SelfSigned},
      {"expired", Server::Certificate::Expired},
      {"for another host", Server::Certificate::OtherHost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Server server(c.kind, "off");
    ASSERT_EQ(server.error(), "");
    const Answer answer = engine::FetchText(server.url(), {});
    ASSERT_FALSE(answer) << "body: " << answer->body;
    EXPECT_NE(answer.error().message.find("certificate"), std::string::npos)
        << answer.error().message;
    EXPECT_EQ(server.connections(), 1) << "the request did reach the server";
    EXPECT_EQ(server.answers(), 0) << "the handshake was refused before any answer";
  }
}

TEST_F(TlsCertificateTest, TheGamesRequestServiceHandsBackTheErrorOnly) {
  Server server(Server::Certificate::SelfSigned, "off");
  ASSERT_EQ(server.error(), "");
  engine::WebRequests& web = world.GetService<engine::WebRequests>();
  int completions = 0;
  std::optional<Answer> got;
  web.Get(server.url(), [&](const Answer& a) {
    ++completions;
    got.emplace(a);
  });
  // Frames go on until the answer is handed over (a cap, nothing timed).
  for (int i = 0; i < 20000 && web.pending() > 0; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(web.pending(), 0);
  Step(5);
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(*got);
  EXPECT_EQ(server.answers(), 0);
}

}  // namespace
