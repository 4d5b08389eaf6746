/*
 * Runs an HTTPS server whose key and certificate exist only in memory, and a curl client to try it
 * with. The constructor works in order through key, certificate, context and listening socket; a
 * failure it detects sets error_ and returns before the thread starts, which leaves port_ at 0 and
 * the URL empty. One thread then takes clients one after another. The PEM text made on the way is
 * what FetchTrustingOnly gives curl as its authority.
 */
#include "support/local_tls_server.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace testing_support {

// Owns the OpenSSL objects. The free functions accept null, so a set left half-built by a
// constructor that returned early is still released properly.
struct LocalTlsServer::Tls {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  SSL_CTX* ctx = nullptr;
  ~Tls() {
    SSL_CTX_free(ctx);
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

namespace {

// The certificate stands as both issuer and subject in the context because it signs itself.
// X509_add_ext stores a copy, so the extension made here is freed whether or not adding it worked.
bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate signed by its own key: no authority the machine trusts.
X509* MakeCertificate(EVP_PKEY* key, LocalTlsServer::Certificate kind) {
  X509* cert = X509_new();
  if (!cert) return nullptr;
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  const long day = 24 * 3600;
  const bool expired = kind == LocalTlsServer::Certificate::Expired;
  // Offsets are seconds from now. An expired certificate ran from 30 days ago to one day ago; the
  // others began a day ago and last 30 more days.
  X509_gmtime_adj(X509_getm_notBefore(cert), expired ? -30 * day : -day);
  X509_gmtime_adj(X509_getm_notAfter(cert), expired ? -day : 30 * day);
  X509_set_pubkey(cert, key);
  const bool other = kind == LocalTlsServer::Certificate::OtherHost;
  const char* host = other ? "elsewhere.invalid" : "127.0.0.1";
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host),
                             -1, -1, 0);
  X509_set_issuer_name(cert, name);
  const char* names = other ? "DNS:elsewhere.invalid" : "IP:127.0.0.1,DNS:localhost";
  // The signature covers the extensions, so they must be in place before X509_sign, which returns
  // 0 on failure.
  if (!AddExtension(cert, NID_subject_alt_name, names) ||
      !AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") ||
      X509_sign(cert, key, EVP_sha256()) == 0) {
    X509_free(cert);
    return nullptr;
  }
  return cert;
}

std::string Pem(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  // The pointer leads into the BIO's own memory, so the text is copied into the string before the
  // BIO is freed.
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(size));
  BIO_free(bio);
  return pem;
}

}  // namespace

LocalTlsServer::LocalTlsServer(Certificate kind, std::string body)
    : body_(std::move(body)), tls_(std::make_unique<Tls>()) {
  tls_->key = EVP_EC_gen("P-256");
  if (!tls_->key) {
    error_ = "no key";
    return;
  }
  tls_->cert = MakeCertificate(tls_->key, kind);
  if (!tls_->cert) {
    error_ = "no certificate";
    return;
  }
  pem_ = Pem(tls_->cert);
  tls_->ctx = SSL_CTX_new(TLS_server_method());
  // The certificate goes in first, so that loading the key also checks that the two belong
  // together.
  if (!tls_->ctx || SSL_CTX_use_certificate(tls_->ctx, tls_->cert) != 1 ||
      SSL_CTX_use_PrivateKey(tls_->ctx, tls_->key) != 1) {
    error_ = "no TLS context";
    return;
  }
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    error_ = "no loopback socket";
    return;
  }
  port_ = ntohs(addr.sin_port);
  // Started last, because Serve uses the context and the listener without checking them.
  thread_ = std::thread([this] { Serve(); });
}

LocalTlsServer::~LocalTlsServer() {
  stop_ = true;
  // The thread never started if the constructor returned early. Otherwise Serve sees stop_ within
  // about 50 ms when idle, or after finishing the client in hand, and only then may the listener
  // be closed.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::string LocalTlsServer::url() const {
  return port_ ? "https://127.0.0.1:" + std::to_string(port_) + "/switch" : "";
}

void LocalTlsServer::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    // A client that stops half-way through must not hold the server forever.
    timeval limit{5, 0};
    // The five seconds apply to each single receive or send, not to the whole connection. When one
    // runs out, the OpenSSL call waiting on it fails and Answer moves on.
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ++connections_;
    Answer(client);
    close(client);
  }
}

void LocalTlsServer::Answer(int client) {
  SSL* ssl = SSL_new(tls_->ctx);
  SSL_set_fd(ssl, client);
  // A client that refuses the certificate ends the handshake here.
  if (SSL_accept(ssl) == 1) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" +
                               body_;
    if (SSL_write(ssl, answer.data(), static_cast<int>(answer.size())) > 0) ++answers_;
    SSL_shutdown(ssl);
  }
  // OpenSSL queues errors per thread, and this thread serves the next client too: entries left by
  // a refused handshake could be taken for that client's. SSL_free leaves the descriptor open, as
  // SSL_set_fd does not pass on ownership; Serve closes it.
  ERR_clear_error();
  SSL_free(ssl);
}

namespace {

// curl delivers the body in pieces, and returning any count other than the one received would make
// it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

}  // namespace

std::string FetchTrustingOnly(const LocalTlsServer& server) {
  CURL* c = curl_easy_init();
  if (!c) return "error: no curl";
  std::string body;
  std::string pem = server.certificatePem();
  // CURL_BLOB_COPY makes curl keep its own copy of the certificate.
  curl_blob ca{pem.data(), pem.size(), CURL_BLOB_COPY};
  curl_easy_setopt(c, CURLOPT_URL, server.url().c_str());
  curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 5000L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(c);
  curl_easy_cleanup(c);
  // A body received in part before a failure is dropped in favour of the error text.
  return code == CURLE_OK ? body : std::string("error: ") + curl_easy_strerror(code);
}

}  // namespace testing_support
