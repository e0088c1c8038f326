#include "platform/services/http_remote_settings.h"

#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/record_error.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace sw {

namespace {

// The cache names the address its document came from, so a changed address starts afresh.
constexpr const char* CACHE_SOURCE = "source";
constexpr const char* CACHE_DOCUMENT = "document";

}  // namespace

HttpRemoteSettings::HttpRemoteSettings(IHttpClient& http, std::string url, std::filesystem::path cacheFile)
    : http_(http), url_(std::move(url)), cacheFile_(std::move(cacheFile)) {
  status_.configured = !url_.empty();
  if (url_.empty() || cacheFile_.empty()) return;
  std::ifstream in(cacheFile_, std::ios::binary);
  if (!in) return;  // a first start, or the cache was never written
  std::string text;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (text.size() > RemoteDocument::MAX_BYTES * 2) {
    Log::Error("Remote values: cache {} is too large; not used", cacheFile_.string());
    return;
  }
  nlohmann::json cache = nlohmann::json::parse(text, nullptr, false);
  if (cache.is_discarded() || !cache.is_object() || !cache.contains(CACHE_SOURCE) || !cache[CACHE_SOURCE].is_string() ||
      !cache.contains(CACHE_DOCUMENT) || !cache[CACHE_DOCUMENT].is_string()) {
    Log::Error("Remote values: cache {} is damaged; not used", cacheFile_.string());
    return;
  }
  if (cache[CACHE_SOURCE].get<std::string>() != url_) {
    Log::Info("Remote values: the cache is from another address; not used");
    return;
  }
  std::string why;
  auto doc = RemoteDocument::Parse(cache[CACHE_DOCUMENT].get<std::string>(), why);
  if (!doc) {
    Log::Error("Remote values: cached document refused: {}", why);
    return;
  }
  values_ = std::move(*doc);
  status_.source = RemoteValuesSource::Cache;
  Log::Info("Remote values: {} cached values in force", values_.size());
}

void HttpRemoteSettings::Fetch() {
  if (url_.empty() || transfer_) return;
  HttpRequest request;
  request.url = url_;
  request.timeout = FETCH_TIMEOUT;
  request.maxResponseBytes = RemoteDocument::MAX_BYTES;
  transfer_ = http_.Start(std::move(request));
  status_.fetching = true;
}

void HttpRemoteSettings::Update() {
  if (!transfer_ || !transfer_->Done()) return;
  std::unique_ptr<HttpTransfer> done = std::move(transfer_);
  status_.fetching = false;
  ++status_.fetches;
  Take(done->Response());
}

void HttpRemoteSettings::Take(const HttpResponse& response) {
  status_.lastStatus = response.status;
  if (!response.ok()) {
    status_.lastFetchTaken = false;
    status_.lastError = response.Describe();
    Log::Error("Remote values: fetch failed ({}); the values in force stay", status_.lastError);
    completed_.Raise(false, false, response.status);
    return;
  }
  std::string why;
  auto doc = RemoteDocument::Parse(response.body, why);
  if (!doc) {
    status_.lastFetchTaken = false;
    status_.lastError = "refused: " + why;
    Log::Error("Remote values: document refused ({}); the values in force stay", why);
    completed_.Raise(false, false, response.status);
    return;
  }
  const bool changed = !(*doc == values_);
  values_ = std::move(*doc);
  status_.source = RemoteValuesSource::Server;
  status_.lastFetchTaken = true;
  status_.lastError.clear();
  Log::Info("Remote values: {} values fetched{}", values_.size(), changed ? ", some changed" : "");
  WriteCache(response.body);
  completed_.Raise(true, changed, response.status);
}

void HttpRemoteSettings::WriteCache(const std::string& document) const {
  const std::string text = nlohmann::json{{CACHE_SOURCE, url_}, {CACHE_DOCUMENT, document}}.dump();
  try {
    AtomicFile::Write(cacheFile_, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  } catch (const RecordError& e) {
    // The values are in force for this run all the same; the next start fetches again.
    Log::Error("Remote values: cannot write the cache: {}", e.what());
  }
}

}  // namespace sw
