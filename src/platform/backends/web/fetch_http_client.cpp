/*
 * Runs HTTPS requests through the browser's fetch and lets the game poll for their end. Start
 * turns away an address that is not https; otherwise it launches a fetch whose state sits in a
 * page-side table under an integer id, and returns a transfer holding that id. Done asks the page
 * and, once the entry has ended, copies its outcome into game memory a single time. Destroying a
 * transfer aborts what still runs and removes its entry. Destroying the client ends its transfers
 * but leaves their entries, so a transfer that outlives it can still read Cancelled.
 */
#include "platform/backends/web/fetch_http_client.h"

#include "platform/core/assert.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>

namespace sw {

// The page's side numbers the outcomes as the enum does.
static_assert(static_cast<int>(HttpError::None) == 0 && static_cast<int>(HttpError::Connection) == 2 &&
              static_cast<int>(HttpError::Timeout) == 4 && static_cast<int>(HttpError::TooLarge) == 5 &&
              static_cast<int>(HttpError::Redirect) == 6 && static_cast<int>(HttpError::Status) == 7 &&
              static_cast<int>(HttpError::Cancelled) == 8);

// clang-format off
// Every transfer is an entry of Module.swFetch.all until its handle goes; the page never calls into
// the game, the game asks at its frame.
EM_JS(int, sw_fetch_start,
      (int client, int post, const char* url, const char* body, int bodySize, const char* contentType, int timeoutMs,
       int maxBytes),
      {
        var NONE = 0, CONNECTION = 2, TIMEOUT = 4, TOO_LARGE = 5, REDIRECT = 6, STATUS = 7;
        var f = Module.swFetch || (Module.swFetch = {next: 1, all: {}});
        var id = f.next++;
        var controller = new AbortController();
        var t = {client: client, done: false, error: NONE, status: 0, body: null, message: ''};
        t.end = function(error, body, message) {
          // The first outcome wins: the timer, the fetch chain, a drop and a closing client can
          // all get here, and later calls change nothing.
          if (t.done) return;
          t.done = true;
          t.error = error;
          t.body = body;
          t.message = message;
          clearTimeout(t.timer);
          // Stops the download after a time-out, a refused status or an oversized body. The
          // rejection this causes reaches the catch below, where end ignores it because done is
          // already set.
          if (error !== NONE) controller.abort();
        };
        f.all[id] = t;
        t.timer = setTimeout(
            function() { t.end(TIMEOUT, null, 'no answer within ' + timeoutMs + ' ms'); }, timeoutMs);
        var init = {
          method: post ? 'POST' : 'GET',
          signal: controller.signal,
          credentials: 'omit',
          cache: 'no-store',
          redirect: 'follow',
          referrerPolicy: 'no-referrer',
        };
        if (post) {
          // slice copies the bytes, so the upload does not depend on game memory that goes away
          // with Start's by-value request.
          init.body = HEAPU8.slice(body, body + bodySize);
          var type = UTF8ToString(contentType);
          if (type) init.headers = {'Content-Type': type};
        }
        fetch(UTF8ToString(url), init)
            .then(function(r) {
              if (t.done) return;
              t.status = r.status;
              // The browser follows redirects itself; only where they ended can be checked.
              if (new URL(r.url).protocol !== 'https:') return t.end(REDIRECT, null, 'redirected away from https');
              if (r.status < 200 || r.status > 299) return t.end(STATUS, null, 'HTTP ' + r.status);
              // A missing header gives 0 and an unreadable one NaN. Neither exceeds maxBytes, so
              // the running count in pump decides then.
              var declared = Number(r.headers.get('Content-Length'));
              if (declared > maxBytes) return t.end(TOO_LARGE, null, 'the answer is ' + declared + ' bytes');
              if (!r.body) return t.end(NONE, new Uint8Array(0), '');
              var reader = r.body.getReader();
              var parts = [];
              var size = 0;
              // Reads one chunk and chains itself through the returned promise, so a failed read
              // at any point ends in the final catch.
              var pump = function() {
      return reader.read().then(function(chunk) {
        if (t.done) return;
        if (chunk.done) {
          var all = new Uint8Array(size);
          var at = 0;
          parts.forEach(function(p) {
            all.set(p, at);
            at += p.length;
          });
          return t.end(NONE, all, '');
        }
        // Counted before the chunk is kept: with a cap of 1000 and 900 held, a 200-byte chunk
        // makes 1100 and ends the transfer, while exactly 1000 passes.
        size += chunk.value.length;
        if (size > maxBytes) return t.end(TOO_LARGE, null, 'the answer is over ' + maxBytes + ' bytes');
        parts.push(chunk.value);
        return pump();
      });
              };
              return pump();
            })
            .catch(function(e) { t.end(CONNECTION, null, String((e && e.message) || e)); });
        return id;
      });

EM_JS(int, sw_fetch_done, (int id), {
  var t = Module.swFetch && Module.swFetch.all[id];
  return !t || t.done ? 1: 0;
});

// error, status and the body's size, for the game to make room for the body.
EM_JS(void, sw_fetch_outcome, (int id, int* out), {
  var t = Module.swFetch.all[id];
  HEAP32[out >> 2] = t.error;
  HEAP32[(out >> 2) + 1] = t.status;
  HEAP32[(out >> 2) + 2] = t.body ? t.body.length: 0;
  HEAP32[(out >> 2) + 3] = lengthBytesUTF8(t.message);
});

// Both buffers must already be sized from sw_fetch_outcome; messageRoom includes the terminating
// zero that stringToUTF8 writes.
EM_JS(void, sw_fetch_copy, (int id, char* body, char* message, int messageRoom), {
  var t = Module.swFetch.all[id];
  if (t.body) HEAPU8.set(t.body, body);
  stringToUTF8(t.message, message, messageRoom);
});

// end runs before the delete so that a running fetch is aborted and its timer cleared; for a
// finished transfer only the entry goes.
EM_JS(void, sw_fetch_drop, (int id), {
  var f = Module.swFetch;
  var t = f && f.all[id];
  if (!t) return;
  t.end(8, null, 'dropped');
  delete f.all[id];
});

EM_JS(void, sw_fetch_close, (int client), {
  var f = Module.swFetch;
  if (!f) return;
  Object.keys(f.all).forEach(function(id) {
    if (f.all[id].client === client) f.all[id].end(8, null, 'the client is shutting down');
  });
});

// clang-format on

namespace {

class FetchTransfer : public HttpTransfer {
 public:
  explicit FetchTransfer(int id) : id_(id) {}
  ~FetchTransfer() override { sw_fetch_drop(id_); }
  bool Done() const override {
    // Testing done_ first keeps Collect to one run and spares the page further questions.
    if (!done_ && sw_fetch_done(id_)) Collect();
    return done_;
  }
  const HttpResponse& Response() const override {
    SW_ASSERT(Done(), "HttpTransfer::Response before the transfer is done");
    // If execution continues past the assert, an early read gets this fixed error instead of an
    // unfilled response_.
    static const HttpResponse notDone{HttpError::Other, 0, {}, "read before the transfer ended"};
    return Done() ? response_ : notDone;
  }

 private:
  // Once, at the first Done() that sees the end: the body moves from the page into the game.
  void Collect() const {
    int outcome[4] = {};
    sw_fetch_outcome(id_, outcome);
    response_.error = static_cast<HttpError>(outcome[0]);
    response_.status = outcome[1];
    response_.body.resize(static_cast<std::size_t>(outcome[2]));
    // One byte more than the text for the terminator: a 5-byte message gets 6 bytes, then is cut
    // back to 5.
    std::string message(static_cast<std::size_t>(outcome[3]) + 1, '\0');
    sw_fetch_copy(id_, response_.body.data(), message.data(), outcome[3] + 1);
    message.resize(static_cast<std::size_t>(outcome[3]));
    response_.message = std::move(message);
    done_ = true;
  }

  int id_;
  mutable bool done_ = false;
  mutable HttpResponse response_;
};

// The page's table is shared by all clients, so each needs its own number for sw_fetch_close to
// end only its own transfers.
int nextClient = 1;

}  // namespace

FetchHttpClient::FetchHttpClient() : id_(nextClient++) {}

FetchHttpClient::~FetchHttpClient() { sw_fetch_close(id_); }

std::unique_ptr<HttpTransfer> FetchHttpClient::Start(HttpRequest request) {
  if (!IsHttpsAddress(request.url))
    return FinishedTransfer({HttpError::BadAddress, 0, {}, "not an https:// address with a host"});
  // A zero or negative time-out becomes 1 ms, and a huge one is cut to INT_MAX, the longest delay
  // setTimeout can hold.
  const long long timeoutMs = std::clamp<long long>(request.timeout.count(), 1, INT_MAX);
  const int maxBytes = static_cast<int>(std::min<std::size_t>(request.maxResponseBytes, INT_MAX));
  const int id = sw_fetch_start(id_, request.method == HttpMethod::Post, request.url.c_str(), request.body.data(),
                                static_cast<int>(request.body.size()), request.contentType.c_str(),
                                static_cast<int>(timeoutMs), maxBytes);
  return std::make_unique<FetchTransfer>(id);
}

}  // namespace sw
