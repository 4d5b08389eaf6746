/*
 * Serves canned HTTP answers over a loopback socket. The constructor binds and listens before it
 * starts the accepting thread, so a client can connect as soon as the object exists, and each
 * accepted connection gets a thread of its own. The accept and read loops wait in slices of a
 * tenth of a second so that they soon notice stop_, while a held answer sleeps on a condition
 * variable until Release wakes it.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace testing_support {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Binding to port 0 lets the kernel pick a free port, and getsockname then reads back which one it
// was. The caller owns the returned descriptor.
int BoundSocket(int& port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a = Loopback(0);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return s;
}

// Waits up to a tenth of a second for `fd` to be readable.
bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 100) > 0;
}

bool SendAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a client
    // that has hung up into an error instead of a SIGPIPE, which would end the whole test program.
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Mode mode, std::string body, int status)
    : mode_(mode), body_(std::move(body)), status_(status) {
  listener_ = BoundSocket(port_);
  ::listen(listener_, 8);
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // stop_ has to be set before Release, so that a held answer wakes, sees it and returns without
  // sending. Serve joins the answer threads before it ends, so joining thread_ waits for them too,
  // and the listener closes only after its last use.
  stop_ = true;
  Release();
  thread_.join();
  ::close(listener_);
}

std::string LocalHttpServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/switch.txt";
}

void LocalHttpServer::Release() {
  std::lock_guard lock(mutex_);
  // Set under the mutex so that a waiter cannot miss the wake-up between testing the flag and
  // going to sleep. It is not reset: later held requests are answered at once.
  release_ = true;
  released_.notify_all();
}

int LocalHttpServer::RefusingPort() {
  int port = 0;
  int s = BoundSocket(port);
  ::close(s);  // bound once, never listened on: the port is free and refuses
  return port;
}

void LocalHttpServer::Serve() {
  std::vector<std::thread> answers;
  while (!stop_) {
    if (!Readable(listener_)) continue;
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    answers.emplace_back([this, client] {
      Answer(client);
      ::close(client);
    });
  }
  for (auto& t : answers) t.join();
}

void LocalHttpServer::Answer(int client) {
  // The request ends with an empty line; we need nothing of it.
  std::string request;
  char buffer[1024];
  while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
    if (!Readable(client)) continue;
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // Counted before the mode takes effect, so requested() turns true while an answer is still held.
  ++requests_;
  if (mode_ == Mode::Silent) {
    while (!stop_) Readable(client);
    return;
  }
  if (mode_ == Mode::Hold) {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return release_; });
  }
  if (stop_) return;
  if (mode_ == Mode::Endless) {
    // No length given: the body runs on until we close, as a stream would.
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
    if (!SendAll(client, head.data(), head.size())) return;
    std::string chunk(16 * 1024, 'x');
    // With the default 10u << 20 bytes and chunks of 16 KiB, a single client that keeps reading
    // gets 640 chunks.
    while (!stop_ && sent_ < endlessBytes) {
      if (!SendAll(client, chunk.data(), chunk.size())) return;
      sent_ += chunk.size();
    }
    return;
  }
  std::string head =
      "HTTP/1.1 " + std::to_string(status_) + (status_ == 200 ? " OK" : " Error") +
      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body_.size()) +
      "\r\nConnection: close\r\n\r\n";
  SendAll(client, head.data(), head.size());
  SendAll(client, body_.data(), body_.size());
}

}  // namespace testing_support
