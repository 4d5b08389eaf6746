/*
 * Runs each GET on its own thread and hands the results over from OnInput. The job list and the
 * pending count have no lock, so Get and OnInput must be called from one thread; a job's mutex
 * guards its result and flag.
 */
#include "engine/net/web_requests.h"

namespace engine {

WebRequests::~WebRequests() {
  // Set before joining so that running transfers stop early; workers use this flag and their Job
  // until they end.
  cancel_ = true;
  for (auto& job : jobs_)
    if (job->worker.joinable()) job->worker.join();
}

void WebRequests::Get(std::string url, Completion done, TextFetchLimits limits) {
  auto job = std::make_unique<Job>();
  job->done = std::move(done);
  Job* raw = job.get();
  raw->worker = std::thread([raw, url = std::move(url), limits, this] {
    Result<TextAnswer> result = FetchText(url, limits, &cancel_);
    std::lock_guard lock(raw->mutex);
    raw->result = std::move(result);
    raw->finished = true;
  });
  jobs_.push_back(std::move(job));
  ++pending_;
}

void WebRequests::OnInput() {
  // Take the finished jobs out first: a completion may send a new request.
  std::vector<std::unique_ptr<Job>> finished;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    bool done;
    {
      std::lock_guard lock((*it)->mutex);
      done = (*it)->finished;
    }
    if (done) {
      finished.push_back(std::move(*it));
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& job : finished) {
    job->worker.join();
    --pending_;
    if (job->done) job->done(job->result);
  }
}

}  // namespace engine
