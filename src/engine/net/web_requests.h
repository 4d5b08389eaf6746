#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/service.h"
#include "engine/net/text_fetch.h"

namespace engine {

// The game's web requests: each GET runs on a thread of its own, so a slow or
// silent server never holds up a frame, and its completion is handed to the
// caller on the main thread, before Update of the frame after it finished.
// A request still running when the world goes is cancelled (libcurl notices
// within a fraction of a second) and its completion is dropped.
class WebRequests : public Service {
 public:
  static constexpr ServicePlace kPlace = ServicePlace::Input;
  using Completion = std::function<void(const Result<TextAnswer>&)>;

  explicit WebRequests(World&) {}
  ~WebRequests() override;

  void Get(std::string url, Completion done, TextFetchLimits limits = {});
  // Requests sent whose completion has not been handed over yet.
  int pending() const { return pending_; }

  void OnInput() override;

 private:
  struct Job {
    Completion done;
    std::thread worker;
    std::mutex mutex;
    bool finished = false;  // guarded by mutex
    Result<TextAnswer> result{Error{"not finished", ""}};
  };
  std::vector<std::unique_ptr<Job>> jobs_;
  std::atomic<bool> cancel_{false};
  int pending_ = 0;
};

}  // namespace engine
