#pragma once
// A small HTTPS server on the loopback address for the network tests, with a certificate
// authority made when the test binary first asks for one. Nothing here listens beyond 127.0.0.1.
//
//   TlsTestServer server;                                   // a certificate for 127.0.0.1
//   server.Answer([](const TestRequest&) { return TestAnswer::Text("hello"); });
//   client.Start({.url = server.Url("/path")});
//   CurlHttpOptions{.trustedCertificates = TestAuthority::File()}
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sw::test {

/// The test certificate authority: a key and a self-signed CA certificate made once per process,
/// written as PEM to a temporary file that is removed at exit.
class TestAuthority {
 public:
  static const std::filesystem::path& File();
};

/// Which certificate the server shows.
enum class TestCertificate {
  /// Signed by the test authority for 127.0.0.1 and localhost: the one that verifies.
  Good,
  /// Made for 127.0.0.1 but signed by its own key.
  SelfSigned,
  /// Signed by the test authority, for another host name.
  OtherHost,
  /// No TLS at all: a plain HTTP server (the target of a downgrading redirect).
  PlainHttp,
};

struct TestRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string Header(const std::string& name) const;
};

struct TestAnswer {
  enum class Close { No, AfterRequest };
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  /// Waited after the request has been read, before anything is sent.
  std::chrono::milliseconds delay{0};
  Close close = Close::No;
  /// A body of this many bytes instead of `body`, sent in pieces until the client stops reading.
  std::size_t streamBytes = 0;
  /// With streamBytes: announce the length up front (else the body runs until the connection ends).
  bool announceLength = true;

  static TestAnswer Text(std::string body, int status = 200);
  static TestAnswer Redirect(std::string location);
};

class TlsTestServer {
 public:
  explicit TlsTestServer(TestCertificate certificate = TestCertificate::Good);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  /// Every request is answered by this (default: 404).
  void Answer(std::function<TestAnswer(const TestRequest&)> answer);
  /// Closes every new connection at once, before the handshake.
  void HangUpOnConnect(bool value) { hangUp_ = value; }
  int Port() const { return port_; }
  /// "https://127.0.0.1:<port><path>" (http:// for the plain server).
  std::string Url(const std::string& path = "/") const;
  /// "https://127.0.0.1:<port>".
  std::string Origin() const { return Url(""); }
  /// Connections accepted so far, and the requests that were read in full.
  int Connections() const { return connections_.load(); }
  std::vector<TestRequest> Requests() const;

 private:
  void AcceptLoop();
  void Serve(int fd);
  bool Wait(std::chrono::milliseconds d) const;

  TestCertificate certificate_;
  void* ctx_ = nullptr;  // SSL_CTX
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> hangUp_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::function<TestAnswer(const TestRequest&)> answer_;
  std::vector<TestRequest> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace sw::test
