/*
 * Runs a small HTTP/1.1 server on the loopback address, plain or over TLS, with certificates
 * generated in the process on first need. One thread accepts connections and gives each a worker,
 * which shakes hands, reads a single request, records it, asks the test's answer function what to
 * reply, writes that and closes. The answer function and the recorded requests are shared between
 * the test and the workers under one mutex. Every wait is short or sliced, so that the stop flag
 * is soon noticed and the destructor can join all threads.
 */
#include "support/tls_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sw::test {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  Check(key != nullptr, "key generation");
  return key;
}

// The value is in OpenSSL's configuration syntax. Issuer and subject go into the context because
// key identifiers are worked out from them.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  // Adds a copy at the end of the list, so the extension made here still has to be freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key`, signed by issuerKey under issuer's name (itself when issuer is null).
CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca,
                        const char* altNames) {
  // Gives each certificate its own serial number, as one issuer must not use a number twice: the
  // authority gets 1, the server certificates 2 to 4.
  static long serial = 1;
  CertPtr cert(X509_new(), X509_free);
  X509* c = cert.get();
  // Versions count from zero, so 2 means X.509 v3, the first version that allows extensions.
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
  // Valid from an hour ago, which leaves room for small clock differences, until a week from now.
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 7 * 24 * 3600);
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Spoolwright tests"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // A self-signed certificate is its own issuer, so its subject name must be complete before it is
  // copied as the issuer name.
  X509* signer = issuer ? issuer : c;
  X509_set_issuer_name(c, X509_get_subject_name(signer));
  // Hashes the public key, which therefore has to be set by now. The authority key identifier
  // below is taken from this extension in the issuer's certificate.
  AddExtension(c, signer, NID_subject_key_identifier, "hash");
  if (ca) {
    AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(c, signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
    // Clients match the host they asked for against these names. Authorities carry none, which is
    // why altNames may be null for them.
    AddExtension(c, signer, NID_subject_alt_name, altNames);
    if (issuer) AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
  }
  // Signing comes last because the signature covers all the fields and extensions set above.
  Check(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
  return cert;
}

// The authority and three server certificates. The server ones share one key, so the server can
// load the same private key whichever it presents.
struct Certificates {
  KeyPtr caKey{nullptr, EVP_PKEY_free};
  CertPtr ca{nullptr, X509_free};
  KeyPtr serverKey{nullptr, EVP_PKEY_free};
  CertPtr good{nullptr, X509_free};
  CertPtr selfSigned{nullptr, X509_free};
  CertPtr otherHost{nullptr, X509_free};
  std::filesystem::path dir;
  std::filesystem::path caFile;

  Certificates() {
    caKey = NewKey();
    ca = MakeCertificate(caKey.get(), "Spoolwright test authority", nullptr, nullptr, true, nullptr);
    serverKey = NewKey();
    good = MakeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, "IP:127.0.0.1,DNS:localhost");
    // Same names as the good one, so the missing authority signature is the only reason to refuse
    // it.
    selfSigned = MakeCertificate(serverKey.get(), "127.0.0.1", nullptr, nullptr, false, "IP:127.0.0.1,DNS:localhost");
    // Properly signed by the authority, so only the host name is wrong.
    otherHost = MakeCertificate(serverKey.get(), "other.invalid", ca.get(), caKey.get(), false, "DNS:other.invalid");

    std::string pattern = (std::filesystem::temp_directory_path() / "spoolwright-ca-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so each process gets a folder of its
    // own.
    Check(mkdtemp(pattern.data()) != nullptr, "temporary folder");
    dir = pattern;
    caFile = dir / "test-authority.pem";
    FILE* f = std::fopen(caFile.c_str(), "w");
    Check(f != nullptr, "authority file");
    PEM_write_X509(f, ca.get());
    std::fclose(f);
  }
  ~Certificates() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Certificates& Certs() {
  // Made on the first call, even when several threads race for it, and kept until the process
  // exits, when the authority's folder goes too.
  static Certificates certs;
  return certs;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// One connection, plain or TLS.
class Conn {
 public:
  // Takes ownership of both the descriptor and the TLS state; a null ssl means plain HTTP.
  Conn(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Conn() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    ::close(fd_);
  }
  /// Bytes read; 0 when the peer closed or failed; -1 when nothing came within the receive time-out.
  int Read(char* buf, int n) {
    // Cleared so that an EAGAIN left by an earlier call is not mistaken for a time-out of this
    // one.
    errno = 0;
    const int r = ssl_ ? SSL_read(ssl_, buf, n) : static_cast<int>(::recv(fd_, buf, n, 0));
    if (r > 0) return r;
    const bool timedOut =
        (errno == EAGAIN || errno == EWOULDBLOCK) &&
        (!ssl_ || SSL_get_error(ssl_, r) == SSL_ERROR_WANT_READ || SSL_get_error(ssl_, r) == SSL_ERROR_SYSCALL);
    // OpenSSL's error queue belongs to the thread, and leftovers would mislead the next
    // SSL_get_error. It is emptied only after the checks above have used it.
    if (ssl_) ERR_clear_error();
    return timedOut ? -1 : 0;
  }
  bool WriteAll(const std::string& s) {
    std::size_t sent = 0;
    // A send may take less than it was offered, so the loop moves on by what was really written.
    // Chunks stop at 16384 bytes, the most one TLS record holds.
    while (sent < s.size()) {
      const int chunk = static_cast<int>(std::min<std::size_t>(s.size() - sent, 16384));
      const int n = ssl_ ? SSL_write(ssl_, s.data() + sent, chunk)
                         : static_cast<int>(::send(fd_, s.data() + sent, chunk, MSG_NOSIGNAL));
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  SSL* ssl_;
};

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

// The first call generates the certificates and writes the file.
const std::filesystem::path& TestAuthority::File() { return Certs().caFile; }

// Names match without regard to case and the first match wins. A missing header and an empty one
// both give an empty string.
std::string TestRequest::Header(const std::string& name) const {
  for (auto& [k, v] : headers)
    if (Lower(k) == Lower(name)) return v;
  return {};
}

TestAnswer TestAnswer::Text(std::string body, int status) {
  TestAnswer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

TestAnswer TestAnswer::Redirect(std::string location) {
  TestAnswer a;
  a.status = 302;
  a.headers.emplace_back("Location", std::move(location));
  return a;
}

TlsTestServer::TlsTestServer(TestCertificate certificate) : certificate_(certificate) {
  // A client that hangs up mid-answer must not end the test binary.
  std::signal(SIGPIPE, SIG_IGN);
  if (certificate_ != TestCertificate::PlainHttp) {
    Certificates& certs = Certs();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    Check(ctx != nullptr, "server context");
    X509* cert = certificate_ == TestCertificate::Good         ? certs.good.get()
                 : certificate_ == TestCertificate::SelfSigned ? certs.selfSigned.get()
                                                               : certs.otherHost.get();
    Check(SSL_CTX_use_certificate(ctx, cert) == 1, "server certificate");
    Check(SSL_CTX_use_PrivateKey(ctx, certs.serverKey.get()) == 1, "server key");
    ctx_ = ctx;
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(listenFd_ >= 0, "socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so servers can run side by side; getsockname then
  // tells which one it was.
  addr.sin_port = 0;
  Check(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0, "bind");
  Check(::listen(listenFd_, 16) == 0, "listen");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Set without the lock, as no other thread exists yet. The acceptor starts last because it needs
  // the socket, the TLS context and this answer.
  answer_ = [](const TestRequest&) { return TestAnswer::Text("not here", 404); };
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

TlsTestServer::~TlsTestServer() {
  // The order matters: once the acceptor has been joined no worker can be added, and once the
  // workers have been joined nothing uses the socket or the context.
  stop_ = true;
  acceptor_.join();
  for (std::thread& t : workers_) t.join();
  ::close(listenFd_);
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

// Applies to connections whose worker has not yet taken its copy; one already being served keeps
// the earlier answer.
void TlsTestServer::Answer(std::function<TestAnswer(const TestRequest&)> answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

std::string TlsTestServer::Url(const std::string& path) const {
  return std::string(certificate_ == TestCertificate::PlainHttp ? "http" : "https") +
         "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<TestRequest> TlsTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Sleeps in 5 ms slices and returns false as soon as the server is stopping, true if the whole
// time passed.
bool TlsTestServer::Wait(std::chrono::milliseconds d) const {
  const auto end = std::chrono::steady_clock::now() + d;
  while (std::chrono::steady_clock::now() < end) {
    if (stop_) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !stop_;
}

void TlsTestServer::AcceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // Waits at most 20 ms at a time, so a stop is noticed even when no client connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    // Finished workers stay in the list until the destructor joins them.
    workers_.emplace_back([this, fd] { Serve(fd); });
  }
}

void TlsTestServer::Serve(int fd) {
  // A peer that stops talking must not keep the server's destructor waiting.
  timeval tv{0, 200000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::function<TestAnswer(const TestRequest&)> answer;
  {
    // Copied so that the function later runs outside the lock: it may call Requests or Answer
    // itself without a deadlock. Several workers may run it at once.
    std::lock_guard lock(mutex_);
    answer = answer_;
  }
  // Closes before any handshake or read, so the client sees a connection that opens and then ends
  // without a byte.
  if (hangUp_) {
    ::close(fd);
    return;
  }
  SSL* ssl = nullptr;
  if (ctx_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    int r = -1;
    // Retried across receive time-outs, so a slow handshake still completes.
    for (int tries = 0; tries < 50 && !stop_; ++tries) {
      r = SSL_accept(ssl);
      if (r == 1) break;
      int err = SSL_get_error(ssl, r);
      if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_SYSCALL) break;
      // A receive time-out can also show up as a system call error with EAGAIN; any other errno
      // ends the handshake.
      if (err == SSL_ERROR_SYSCALL && errno != EAGAIN && errno != EWOULDBLOCK) break;
    }
    if (r != 1) {
      // A client that refused the certificate hangs up here; that is what those tests expect.
      SSL_free(ssl);
      ::close(fd);
      ERR_clear_error();
      return;
    }
  }
  // From here on each return closes the connection through this object.
  Conn conn(fd, ssl);

  std::string data;
  char buf[4096];
  std::size_t headerEnd = std::string::npos;
  // Only time-outs count as idle, and data does not reset the count: 50 of them at 200 ms give a
  // silent client about ten seconds in total.
  for (int idle = 0; headerEnd == std::string::npos && idle < 50 && !stop_;) {
    int n = conn.Read(buf, sizeof buf);
    if (n > 0) {
      data.append(buf, static_cast<std::size_t>(n));
      // Searches from the start each time, since the blank line may arrive split over two reads.
      headerEnd = data.find("\r\n\r\n");
    } else if (n < 0) {
      ++idle;
    } else {
      return;
    }
  }
  if (headerEnd == std::string::npos) return;
  TestRequest req;
  {
    std::string head = data.substr(0, headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    auto sp1 = first.find(' '), sp2 = first.rfind(' ');
    req.method = first.substr(0, sp1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from
    // position 4.
    req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      std::size_t end = head.find("\r\n", pos);
      // The last header has no line end of its own, because the head was cut just before the blank
      // line.
      if (end == std::string::npos) end = head.size();
      std::string line = head.substr(pos, end - pos);
      auto colon = line.find(':');
      if (colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        req.headers.emplace_back(line.substr(0, colon), value);
      }
      pos = end + 2;
    }
  }
  std::size_t length = 0;
  if (std::string cl = req.Header("Content-Length"); !cl.empty()) length = std::stoul(cl);
  // The reads above may already have brought in part of the body, which starts after the four
  // bytes of the blank line.
  req.body = data.substr(headerEnd + 4);
  // Without a Content-Length there is nothing to wait for. A body that is cut short is still
  // recorded and answered with what came.
  for (int idle = 0; req.body.size() < length && idle < 50 && !stop_;) {
    int n = conn.Read(buf, sizeof buf);
    if (n > 0)
      req.body.append(buf, static_cast<std::size_t>(n));
    else if (n < 0)
      ++idle;
    else
      break;
  }
  {
    std::lock_guard lock(mutex_);
    // Recorded before the answer is made, so a client that has its reply can count on the request
    // being listed.
    requests_.push_back(req);
  }
  TestAnswer a = answer(req);
  if (a.delay.count() > 0 && !Wait(a.delay)) return;
  // The request has been recorded and the answer function has run, but the client gets no reply.
  if (a.close == TestAnswer::Close::AfterRequest) return;

  const bool streaming = a.streamBytes > 0;
  std::string head = "HTTP/1.1 " + std::to_string(a.status) + " " + Reason(a.status) + "\r\n";
  for (auto& [k, v] : a.headers) head += k + ": " + v + "\r\n";
  // A streamed answer may leave its length out; the client then learns where the body ends only
  // from the connection closing.
  if (!streaming || a.announceLength)
    head += "Content-Length: " + std::to_string(streaming ? a.streamBytes : a.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  if (!conn.WriteAll(head)) return;
  if (!streaming) {
    conn.WriteAll(a.body);
    return;
  }
  const std::string piece(16384, 'x');
  // Streams filler instead of the body, cutting the last piece to fit: 40000 bytes go out as
  // 16384, 16384 and 7232. A stopping server breaks off early, even short of an announced length.
  for (std::size_t sent = 0; sent < a.streamBytes && !stop_; sent += piece.size())
    if (!conn.WriteAll(piece.substr(0, std::min(piece.size(), a.streamBytes - sent)))) return;
}

}  // namespace sw::test
