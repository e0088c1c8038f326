#pragma once
// The desktop's remote settings service: one JSON document of values fetched over HTTPS from a
// configured address. The last document taken is cached in the data directory, so the next start
// begins with it; a document that is refused leaves the values in force as they were.
#include "platform/services/http_client.h"
#include "platform/services/remote_settings.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace sw {

class HttpRemoteSettings : public IRemoteSettings {
 public:
  static constexpr std::chrono::milliseconds FETCH_TIMEOUT{10000};

  /// url empty: nothing is ever fetched and only the defaults are in force (a cache left by an
  /// earlier configuration is not used either). The cache is read here, once; it is used only
  /// when it was fetched from the same address. An empty cacheFile keeps no cache.
  HttpRemoteSettings(IHttpClient& http, std::string url, std::filesystem::path cacheFile);

  void Fetch() override;
  void Update() override;
  RemoteSettingsStatus Status() const override { return status_; }

 private:
  void Take(const HttpResponse& response);
  void WriteCache(const std::string& document) const;

  IHttpClient& http_;
  std::string url_;
  std::filesystem::path cacheFile_;
  std::unique_ptr<HttpTransfer> transfer_;
  RemoteSettingsStatus status_;
};

}  // namespace sw
