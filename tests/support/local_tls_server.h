#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

// A tiny HTTPS server on 127.0.0.1 for the tests of certificate checking. It
// makes its own key and a self-signed certificate when it starts (nothing on
// disk, nothing that expires between runs), answers every request that gets
// through the handshake with a 200 and `body`, and counts how many did.
class LocalTlsServer {
 public:
  enum class Certificate {
    SelfSigned,  // for 127.0.0.1 and localhost, valid now; signed by itself
    Expired,     // the same, but its time ran out yesterday
    OtherHost,   // valid now, for "elsewhere.invalid" only
  };

  explicit LocalTlsServer(Certificate kind, std::string body = "off");
  ~LocalTlsServer();
  LocalTlsServer(const LocalTlsServer&) = delete;
  LocalTlsServer& operator=(const LocalTlsServer&) = delete;

  // Empty when the server could not start (its error says why).
  std::string url() const;
  const std::string& error() const { return error_; }
  // The certificate, PEM encoded, for a client that chooses to trust it.
  const std::string& certificatePem() const { return pem_; }
  // Handshakes begun, and answers sent after a completed one.
  int connections() const { return connections_; }
  int answers() const { return answers_; }

 private:
  struct Tls;
  void Serve();
  void Answer(int client);

  std::string body_;
  std::string error_;
  std::string pem_;
  std::unique_ptr<Tls> tls_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> answers_{0};
  std::thread thread_;
};

// A GET of the server's address by a client that trusts exactly its
// certificate: the body, or "error: " and why.
std::string FetchTrustingOnly(const LocalTlsServer& server);

}  // namespace testing_support
