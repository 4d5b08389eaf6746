#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// A tiny HTTP server on 127.0.0.1 for the tests of the game's one web
// request. It answers each connection in the way it was made for, on a
// thread of its own, and stops (closing every socket) when it goes.
class LocalHttpServer {
 public:
  enum class Mode {
    Text,     // status and body as given
    Hold,     // accepts, reads the request, and answers only once released
    Silent,   // accepts and never answers (until the server stops)
    Endless,  // a 200 whose body goes on for `endlessBytes` bytes
  };

  LocalHttpServer(Mode mode, std::string body = "", int status = 200);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string url() const;
  int port() const { return port_; }
  // Lets a held answer go.
  void Release();
  // Whether a request has come in.
  bool requested() const { return requests_ > 0; }
  // Bytes of body written before the client stopped reading (Endless).
  std::size_t bodyBytesSent() const { return sent_; }

  std::size_t endlessBytes = 10u << 20;

  // A loopback port that nothing listens on (connections are refused).
  static int RefusingPort();

 private:
  void Serve();
  void Answer(int client);

  Mode mode_;
  std::string body_;
  int status_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<std::size_t> sent_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::thread thread_;
};

}  // namespace testing_support
