/*
 * Runs https requests on a worker thread and gives the caller a handle to poll. Start queues a Job
 * under Shared's mutex and wakes the worker; Run takes the queue over, gives accepted jobs a curl
 * easy handle and drives them together through one multi handle. Worker and CurlTransfer own the
 * Job jointly, and two atomics pass between them: done publishes the finished response, cancelled
 * tells the worker that the caller has let go.
 */
#include "platform/backends/curl/curl_http_client.h"

#include "platform/core/assert.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace sw {

// curl keeps raw pointers to the Job and its errorBuffer, so a Job must stay at one address while
// its easy handle exists; shared_ptr ensures that as the lists change. Once queued, the non-atomic
// fields are the worker's to change until done is set.
struct CurlHttpClient::Job {
  HttpRequest request;
  HttpResponse response;
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  bool tooLarge = false;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct CurlHttpClient::Shared {
  std::mutex mutex;
  std::vector<std::shared_ptr<Job>> pending;
  bool stopping = false;
  // Outlives the worker: a transfer handle may still wake it after the client has gone.
  CURLM* multi = nullptr;
  ~Shared() {
    if (multi) curl_multi_cleanup(multi);
  }
};

namespace {

using Job = CurlHttpClient::Job;
using Shared = CurlHttpClient::Shared;

class CurlTransfer : public HttpTransfer {
 public:
  CurlTransfer(std::shared_ptr<Job> job, std::weak_ptr<Shared> shared) : job_(std::move(job)), shared_(shared) {}
  // The flag is set before the wake-up because the worker checks it after waking, and could
  // otherwise sleep for up to another second. If the client is gone, lock() fails and there is no
  // worker left to wake.
  ~CurlTransfer() override {
    if (job_->done.load(std::memory_order_acquire)) return;
    job_->cancelled.store(true, std::memory_order_release);
    if (auto s = shared_.lock()) curl_multi_wakeup(s->multi);
  }
  bool Done() const override { return job_->done.load(std::memory_order_acquire); }
  const HttpResponse& Response() const override {
    // Before the end the worker is still writing the response.
    SW_ASSERT(Done(), "HttpTransfer::Response before the transfer is done ({})", job_->request.url);
    static const HttpResponse notDone{HttpError::Other, 0, {}, "read before the transfer ended"};
    return Done() ? job_->response : notDone;
  }

 private:
  std::shared_ptr<Job> job_;
  std::weak_ptr<Shared> shared_;
};

// Returning anything but the number of bytes offered makes curl end the transfer with
// CURLE_WRITE_ERROR; both refusals here rely on that.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  const size_t bytes = size * count;
  if (job->cancelled.load(std::memory_order_acquire)) return 0;
  // Checked before appending, so the body stays within the cap even when the server announced no
  // length. With a cap of 1000 and 900 bytes held, 100 more are accepted and 101 are refused.
  if (job->response.body.size() + bytes > job->request.maxResponseBytes) {
    job->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  job->response.body.append(data, bytes);
  return bytes;
}

// Ends a job. The easy handle must already be out of the multi handle, or never have been in it; a
// job that was not configured has null pointers and passes through. The header list goes after the
// easy handle that refers to it, and done comes last because the caller may read the response as
// soon as it is set.
void Finish(Job& job, HttpError error, std::string message) {
  job.response.error = error;
  job.response.message = std::move(message);
  if (error != HttpError::None) job.response.body.clear();
  if (job.easy) curl_easy_cleanup(job.easy);
  job.easy = nullptr;
  if (job.headers) curl_slist_free_all(job.headers);
  job.headers = nullptr;
  job.done.store(true, std::memory_order_release);
}

// On false the handle and header list may be partly set up; they are stored in the job, so Finish
// frees them.
bool Configure(Job& job, const CurlHttpOptions& options) {
  CURL* e = curl_easy_init();
  if (!e) return false;
  job.easy = e;
  const HttpRequest& r = job.request;
  // A zero would switch curl's overall time limit off, so a count of 0 or less becomes 1 ms.
  const long timeoutMs = static_cast<long>(std::max<std::int64_t>(1, r.timeout.count()));
  bool ok = curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_PRIVATE, &job) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK;
  if (!options.trustedCertificates.empty()) {
    ok &= curl_easy_setopt(e, CURLOPT_CAINFO, options.trustedCertificates.c_str()) == CURLE_OK;
    // Clears the default certificate directory, which could otherwise be trusted beside the given
    // file.
    ok &= curl_easy_setopt(e, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  }
  ok &= curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1") == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes)) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_WRITEDATA, &job) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str()) == CURLE_OK;
  if (r.method == HttpMethod::Post) {
    ok &= curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
    // Must come before COPYPOSTFIELDS: curl copies this many bytes, where without it the copy
    // would stop at the first zero byte.
    ok &= curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str()) == CURLE_OK;
    if (!r.contentType.empty())
      job.headers = curl_slist_append(job.headers, ("Content-Type: " + r.contentType).c_str());
    // No "Expect: 100-continue" round trip for a small batch.
    job.headers = curl_slist_append(job.headers, "Expect:");
    // curl does not copy the list, so it stays in the job until Finish.
    ok &= curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers) == CURLE_OK;
  }
  return ok;
}

HttpError Classify(CURLcode code, const Job& job) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return HttpError::Connection;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::Tls;
    case CURLE_FILESIZE_EXCEEDED: return HttpError::TooLarge;
    case CURLE_WRITE_ERROR: return job.tooLarge ? HttpError::TooLarge : HttpError::Other;
    // The first address was checked to be https, so only a redirect can lead elsewhere.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS: return HttpError::Redirect;
    default: return HttpError::Other;
  }
}

// Expects a job already removed from the multi handle. Cancellation is looked at first because
// OnBody's refusal of a cancelled job would otherwise read as a write error.
void Complete(Job& job, CURLcode code) {
  if (job.cancelled.load(std::memory_order_acquire)) return Finish(job, HttpError::Cancelled, "dropped");
  long status = 0;
  // Read even on failure: a time-out in the middle of a 200 answer gives status 200 with
  // HttpError::Timeout, and no answer at all gives 0.
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  job.response.status = static_cast<int>(status);
  if (code != CURLE_OK) {
    std::string message = job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(code);
    return Finish(job, Classify(code, job), std::move(message));
  }
  // curl counts a 404 as success, so the status is judged here: 204 passes, 404 becomes
  // HttpError::Status with the message "HTTP 404".
  if (status < 200 || status > 299) return Finish(job, HttpError::Status, "HTTP " + std::to_string(status));
  Finish(job, HttpError::None, {});
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options)
    : options_(std::move(options)), shared_(std::make_shared<Shared>()) {}

bool CurlHttpClient::StartWorker() {
  // libcurl and its TLS library are set up, and the worker started, with the first transfer: a
  // game whose services have no address never asks for one, and pays for neither the thread nor
  // the megabytes that setting up TLS takes.
  std::call_once(started_, [this] {
    // Thread-safe in this libcurl, and idempotent; it must come before the first easy handle.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    shared_->multi = init == CURLE_OK ? curl_multi_init() : nullptr;
    // Without libcurl every transfer fails at once (Start says so); the game goes on without network.
    if (shared_->multi) worker_ = std::thread([this] { Run(); });
  });
  return shared_->multi != nullptr;
}

bool CurlHttpClient::WorkerStarted() const { return worker_.joinable(); }

CurlHttpClient::~CurlHttpClient() {
  {
    // Start checks stopping under the same lock, so a job is either queued in time for the
    // worker's last pass to cancel it, or turned away.
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  if (!worker_.joinable()) return;
  curl_multi_wakeup(shared_->multi);
  // Run uses options_ and shared_ through this, so it must have returned before the members go.
  worker_.join();
}

std::unique_ptr<HttpTransfer> CurlHttpClient::Start(HttpRequest request) {
  if (!IsHttpsAddress(request.url))
    return FinishedTransfer({HttpError::BadAddress, 0, {}, "not an https:// address with a host"});
  if (!StartWorker()) return FinishedTransfer({HttpError::Other, 0, {}, "libcurl could not be started"});
  auto job = std::make_shared<Job>();
  job->request = std::move(request);
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) return FinishedTransfer({HttpError::Cancelled, 0, {}, "the client is shutting down"});
    shared_->pending.push_back(job);
  }
  curl_multi_wakeup(shared_->multi);
  return std::make_unique<CurlTransfer>(job, shared_);
}

// Each round takes new jobs, advances the transfers, collects the finished, drops the cancelled
// and sleeps. active is local to this thread and needs no lock.
void CurlHttpClient::Run() {
  Shared& s = *shared_;
  std::vector<std::shared_ptr<Job>> active;
  // curl requires a handle to leave the multi handle before Finish cleans it up.
  auto drop = [&](std::shared_ptr<Job>& job, HttpError why, const char* message) {
    curl_multi_remove_handle(s.multi, job->easy);
    Finish(*job, why, message);
  };
  for (;;) {
    std::vector<std::shared_ptr<Job>> incoming;
    bool stopping = false;
    {
      std::lock_guard lock(s.mutex);
      // Swapping keeps the lock short; stopping is read under the same lock, so once it is true no
      // further job can arrive.
      incoming.swap(s.pending);
      stopping = s.stopping;
    }
    for (auto& job : incoming) {
      if (stopping || job->cancelled.load(std::memory_order_acquire)) {
        Finish(*job, HttpError::Cancelled, "dropped");
      } else if (!Configure(*job, options_) || curl_multi_add_handle(s.multi, job->easy) != CURLM_OK) {
        Finish(*job, HttpError::Other, "the transfer could not be set up");
      } else {
        active.push_back(job);
      }
    }
    if (stopping) {
      for (auto& job : active) drop(job, HttpError::Cancelled, "the client is shutting down");
      return;
    }

    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active.begin(), active.end(), [&](auto& j) { return j->easy == msg->easy_handle; });
      if (it == active.end()) continue;
      const CURLcode result = msg->data.result;  // msg is invalid once its handle is removed
      curl_multi_remove_handle(s.multi, (*it)->easy);
      Complete(**it, result);
      active.erase(it);
    }
    // OnBody notices a cancellation when data arrives; this sweep also ends transfers that are
    // still connecting or waiting for an answer.
    for (auto it = active.begin(); it != active.end();) {
      if ((*it)->cancelled.load(std::memory_order_acquire)) {
        drop(*it, HttpError::Cancelled, "dropped");
        it = active.erase(it);
      } else {
        ++it;
      }
    }
    // Sleeps until a socket is ready, a time-out is due (curl shortens the wait for it) or
    // Start, a dropped handle or the destructor wakes it.
    curl_multi_poll(s.multi, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace sw
