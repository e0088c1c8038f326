#pragma once
// The desktop's remote settings service: one JSON document of values fetched over HTTPS from a
// configured address. The last document taken is cached in the data directory, so the next start
// begins with it; a document that is refused leaves the values in force as they were.
//
// A large document takes milliseconds to read and its cache a flush to the disk, so both happen
// on a thread of their own once the answer is in; the main thread only swaps the values and
// raises the notification, at the Update after that.
#include "platform/services/http_client.h"
#include "platform/services/remote_settings.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace sw {

class HttpRemoteSettings : public IRemoteSettings {
 public:
  static constexpr std::chrono::milliseconds FETCH_TIMEOUT{10000};

  /// url empty: nothing is ever fetched and only the defaults are in force (a cache left by an
  /// earlier configuration is not used either). The cache is read here, once; it is used only
  /// when it was fetched from the same address. An empty cacheFile keeps no cache.
  /// http must outlive this service (the composition root installs both and resets this first).
  HttpRemoteSettings(IHttpClient& http, std::string url, std::filesystem::path cacheFile);

  ~HttpRemoteSettings() override { WaitForRead(); }
  /// Waits until a document whose answer is in has been read (the next Update takes it).
  void WaitForRead() const {
    if (reading_.valid()) reading_.wait();
  }

  void Fetch() override;
  void Update() override;
  RemoteSettingsStatus Status() const override { return status_; }

 private:
  struct Read {
    std::optional<RemoteDocument> document;
    std::string why;         // refused: the reason
    std::string cacheError;  // taken, but the cache could not be written
  };
  void Fail(int status, std::string error);
  void Take(Read read);

  IHttpClient& http_;
  std::string url_;
  std::filesystem::path cacheFile_;
  std::unique_ptr<HttpTransfer> transfer_;
  std::future<Read> reading_;
  int readingStatus_ = 0;
  RemoteSettingsStatus status_;
};

}  // namespace sw
