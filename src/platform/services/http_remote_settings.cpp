/*
 * Holds the values that reads answer from and renews them from a fetched document. A fetch passes
 * through two stages, the transfer and then a reading job that parses the body and writes the
 * cache; Update polls whichever is running, and transfer_ and reading_ are not both set. Only the
 * constructor and Take replace values_, so a failed or refused fetch cannot disturb them. Fail and
 * Take bring status_ up to date before they raise completed_.
 */
#include "platform/services/http_remote_settings.h"

#include "platform/core/log.h"
#include "platform/core/threads.h"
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
  // The document sits in the cache as a JSON string, where a quote, backslash or newline takes two
  // bytes, so the file gets twice the document's limit: 512 KB for 256 KB.
  if (text.size() > RemoteDocument::MAX_BYTES * 2) {
    Log::Error("Remote values: cache {} is too large; not used", cacheFile_.string());
    return;
  }
  nlohmann::json cache = nlohmann::json::parse(text, nullptr, false);
  // Each test guards the next: contains() before [], which would add a missing member, and
  // is_string() before get(), which would throw on another kind.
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
  // The reading job counts as part of the fetch: without that test a second transfer could start
  // before Take had run.
  if (url_.empty() || transfer_ || reading_.valid()) return;
  HttpRequest request;
  request.url = url_;
  request.timeout = FETCH_TIMEOUT;
  request.maxResponseBytes = RemoteDocument::MAX_BYTES;
  transfer_ = http_.Start(std::move(request));
  status_.fetching = true;
}

void HttpRemoteSettings::Update() {
  if (reading_.valid()) {
    if (reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves reading_ empty before Take raises the notification, so a listener may call
    // Fetch at once.
    Take(reading_.get());
    return;
  }
  if (!transfer_ || !transfer_->Done()) return;
  // transfer_ is emptied first for the same reason, as Fail notifies too; `done` keeps the
  // response alive until this call returns.
  std::unique_ptr<HttpTransfer> done = std::move(transfer_);
  const HttpResponse& response = done->Response();
  if (!response.ok()) return Fail(response.status, response.Describe());
  readingStatus_ = response.status;
  // The job owns copies of all it needs: `done` dies with this call, and the job may run on a
  // thread that must share no members with the main one.
  auto readDocument = [body = response.body, url = url_, cacheFile = cacheFile_]() -> Read {
    Read read;
    read.document = RemoteDocument::Parse(body, read.why);
    if (!read.document) return read;
    const std::string text = nlohmann::json{{CACHE_SOURCE, url}, {CACHE_DOCUMENT, body}}.dump();
    try {
      AtomicFile::Write(cacheFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const RecordError& e) {
      read.cacheError = e.what();
    }
    return read;
  };
  if constexpr (CAN_START_THREADS) {
    reading_ = std::async(std::launch::async, std::move(readDocument));
  } else {
    // Read in place; the next Update takes it.
    std::promise<Read> now;
    now.set_value(readDocument());
    reading_ = now.get_future();
  }
}

void HttpRemoteSettings::Fail(int status, std::string error) {
  status_.fetching = false;
  ++status_.fetches;
  status_.lastStatus = status;
  status_.lastFetchTaken = false;
  status_.lastError = std::move(error);
  Log::Error("Remote values: fetch failed ({}); the values in force stay", status_.lastError);
  completed_.Raise(false, false, status);
}

void HttpRemoteSettings::Take(Read read) {
  if (!read.document) {
    status_.fetching = false;
    ++status_.fetches;
    status_.lastStatus = readingStatus_;
    status_.lastFetchTaken = false;
    status_.lastError = "refused: " + read.why;
    Log::Error("Remote values: document refused ({}); the values in force stay", read.why);
    completed_.Raise(false, false, readingStatus_);
    return;
  }
  // The values are in force for this run all the same; the next start fetches again.
  if (!read.cacheError.empty()) Log::Error("Remote values: cannot write the cache: {}", read.cacheError);
  status_.fetching = false;
  ++status_.fetches;
  // Compared before the move overwrites values_. A cached 1 and a fetched 1.0 are both the double
  // 1, so that fetch reports taken but not changed.
  const bool changed = !(*read.document == values_);
  values_ = std::move(*read.document);
  status_.source = RemoteValuesSource::Server;
  status_.lastStatus = readingStatus_;
  status_.lastFetchTaken = true;
  status_.lastError.clear();
  Log::Info("Remote values: {} values fetched{}", values_.size(), changed ? ", some changed" : "");
  completed_.Raise(true, changed, readingStatus_);
}

}  // namespace sw
