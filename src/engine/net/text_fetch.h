#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "engine/core/result.h"

namespace engine {

// What a plain-text GET brings back when the network did its part: the HTTP
// status and the body as it came. A 404 with an error page is an answer, not
// a network error; the caller decides what the body means.
struct TextAnswer {
  long status = 0;
  std::string body;
};

// The bounds of one GET. The defaults are the game's: five seconds for the
// whole exchange and at most 64 KiB of body, so a server that never answers
// or sends without end costs the game nothing.
struct TextFetchLimits {
  long timeoutMs = 5000;
  std::size_t maxBytes = 64 * 1024;
};

// One GET of `url` (http or https only, no redirects, certificates verified),
// on the calling thread: it blocks until the answer, an error or the time
// limit. A body past `maxBytes` stops the transfer there and is an error, as
// is a set `cancel`. The engine runs it off the main thread (WebRequests).
Result<TextAnswer> FetchText(const std::string& url, const TextFetchLimits& limits,
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace engine
