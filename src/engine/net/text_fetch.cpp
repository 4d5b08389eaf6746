/*
 * Performs one blocking HTTP GET through libcurl and turns the outcome into a status and body, or
 * an error. A Transfer on the caller's stack carries the shared state: OnBody gathers the body
 * there and holds it to the byte limit, while OnProgress polls the cancel flag. Both callbacks run
 * inside curl_easy_perform on the calling thread, so only the cancel flag needs to be atomic.
 */
#include "engine/net/text_fetch.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace {

struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLong = false;
  const std::atomic<bool>* cancel = nullptr;
};

// libcurl's global set-up is not thread safe: do it once, whoever asks first.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A chunk that would pass the limit is refused whole: with 65536 allowed and 60000 held, 6000 more
// bytes are dropped.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    // Returning less than we were given makes libcurl stop reading at once.
    t->tooLong = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

// Nonzero makes libcurl abort the transfer; a null cancel pointer means nothing can cancel it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

Result<TextAnswer> FetchText(const std::string& url, const TextFetchLimits& limits,
                             const std::atomic<bool>* cancel) {
  GlobalInit();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return Error{"the network library could not start a request", url};
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.cancel = cancel;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Only the configured address is ever asked: no other scheme, no redirect.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Signals belong to the game, not to a worker thread's name lookup.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.timeoutMs);
  // Refuses early when the server announces too large a size; OnBody counts what really arrives,
  // announced or not.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // libcurl calls the progress function only with this switched off, so cancelling depends on it.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  char message[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);

  const CURLcode code = curl_easy_perform(c);
  // Tested before the general case, because a chunk refused by OnBody comes back as a plain write
  // error.
  if (t.tooLong || code == CURLE_FILESIZE_EXCEEDED)
    return Error{"the answer is longer than " + std::to_string(limits.maxBytes) + " bytes", url};
  if (code == CURLE_ABORTED_BY_CALLBACK) return Error{"the request was cancelled", url};
  if (code != CURLE_OK)
    return Error{message[0] ? std::string(message) : std::string(curl_easy_strerror(code)), url};
  TextAnswer answer;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.body = std::move(t.body);
  return answer;
}

}  // namespace engine
