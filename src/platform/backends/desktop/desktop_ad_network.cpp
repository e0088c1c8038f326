/*
 * Plays the part of a rewarded-ad service on a queue of timed steps. Requests, shows and the video
 * surface's callbacks change unit state and queue steps; DispatchPending runs those that are due,
 * and listeners hear events from there. A unit goes from Idle through Loading and Loaded to
 * Showing and back, and its generation number lets a late step see that its video is gone.
 * Requests fail until the initialisation step, queued by the first dispatch, has run.
 */
#include "platform/backends/desktop/desktop_ad_network.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/house_video_surface.h"

#include <array>
#include <tuple>

namespace sw {

namespace {
// ForMode compares against its own literals, so a new mode has to be added in both places.
constexpr std::array<std::string_view, 6> MODE_NAMES = {"ok",        "no-fill",     "no-connection",
                                                        "slow-load", "close-early", "expire"};
}  // namespace

std::span<const std::string_view> DesktopAdSettings::ModeNames() { return MODE_NAMES; }

std::optional<DesktopAdSettings> DesktopAdSettings::ForMode(std::string_view mode) {
  DesktopAdSettings s;
  s.mode = std::string(mode);
  if (mode == "ok") return s;
  if (mode == "no-fill") {
    s.fill = false;
  } else if (mode == "no-connection") {
    s.offline = true;
  } else if (mode == "slow-load") {
    // Long enough for a player (or a script) to ask twice while the first request still loads.
    s.loadSeconds = 8.0f;
  } else if (mode == "close-early") {
    // The simulated player gives up a third of the way in.
    s.closeAfterSeconds = 5.0f;
  } else if (mode == "expire") {
    // Each video goes stale soon after loading and is asked for again, with a one-second gap in
    // which nothing is ready.
    s.expireSeconds = 3.0f;
  } else {
    return std::nullopt;
  }
  return s;
}

DesktopAdNetwork::DesktopAdNetwork(DesktopAdSettings settings)
    : settings_(settings), self_(std::make_shared<DesktopAdNetwork*>(this)) {}

// Surface callbacks may outlive the network; they look through self_ and do nothing once it is
// null or gone.
DesktopAdNetwork::~DesktopAdNetwork() { *self_ = nullptr; }

// Without an engine, time stands at 0: steps queued with no delay still run, delayed ones stay
// queued.
double DesktopAdNetwork::Now() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->time : 0.0;
}

std::string_view DesktopAdNetwork::UnitState(const std::string& unitId) const {
  const Unit* unit = Find(unitId);
  if (!unit) return "Unknown";
  switch (unit->state) {
    case State::Idle: return "Idle";
    case State::Loading: return "Loading";
    case State::Loaded: return "Loaded";
    case State::Showing: return "Showing";
  }
  return "Unknown";
}

// Units sit behind unique_ptr, so a reference stays valid when another unit is added.
DesktopAdNetwork::Unit& DesktopAdNetwork::FindOrAdd(const std::string& unitId) {
  for (auto& unit : units_)
    if (unit->id == unitId) return *unit;
  units_.push_back(std::make_unique<Unit>());
  units_.back()->id = unitId;
  return *units_.back();
}

const DesktopAdNetwork::Unit* DesktopAdNetwork::Find(const std::string& unitId) const {
  for (auto& unit : units_)
    if (unit->id == unitId) return unit.get();
  return nullptr;
}

void DesktopAdNetwork::Schedule(double at, std::function<void()> deliver) {
  pending_.push_back({at, nextOrder_++, std::move(deliver)});
}

void DesktopAdNetwork::LoadRewardedAdapters(const std::vector<std::string>& unitIds) {
  for (const std::string& id : unitIds) FindOrAdd(id).adapters = true;
}

void DesktopAdNetwork::RequestRewarded(const RewardedVideoRequest& request) {
  ++stats_.requests;
  const std::string id = request.unitId;
  // Queues the failure instead of raising it inside the request. error is captured as a pointer,
  // so it has to be a string literal or live as long as the step.
  auto fail = [this, id](const char* error) {
    Schedule(Now(), [this, id, error] {
      ++stats_.loadFailed;
      OnRewardedLoadFailed.Raise(id, error);
    });
  };
  if (!initialized_) return fail("not initialised");
  Unit& unit = FindOrAdd(id);
  if (!unit.adapters) return fail("no adapter for this unit");
  switch (unit.state) {
    case State::Loading: return;  // one load at a time; the one under way answers
    case State::Showing: return fail("a video of this unit is showing");
    // Already loaded: the caller is told again, without a new load or a change to stats_.loaded.
    case State::Loaded: Schedule(Now(), [this, id] { OnRewardedLoaded.Raise(id); }); return;
    case State::Idle: break;
  }
  if (settings_.offline) return fail("no connection");
  unit.state = State::Loading;
  const std::uint64_t generation = ++unit.generation;
  Schedule(Now() + settings_.loadSeconds, [this, id, generation] { FinishLoad(id, generation); });
}

// Ignores a load whose unit has moved on. The state is settled before each Raise, so a listener
// may request or show from inside the event.
void DesktopAdNetwork::FinishLoad(const std::string& unitId, std::uint64_t generation) {
  Unit& unit = FindOrAdd(unitId);
  if (unit.generation != generation || unit.state != State::Loading) return;
  const char* error = settings_.fill ? nullptr : "no fill";
  if (error) {
    unit.state = State::Idle;
    ++stats_.loadFailed;
    OnRewardedLoadFailed.Raise(unitId, error);
    return;
  }
  unit.state = State::Loaded;
  ++stats_.loaded;
  // Uses the same generation: with expireSeconds 3, a video loaded at 10 expires at 13 unless
  // ShowRewarded has raised the number by then.
  if (settings_.expireSeconds >= 0)
    Schedule(Now() + settings_.expireSeconds, [this, unitId, generation] { Expire(unitId, generation); });
  OnRewardedLoaded.Raise(unitId);
}

void DesktopAdNetwork::Expire(const std::string& unitId, std::uint64_t generation) {
  Unit& unit = FindOrAdd(unitId);
  if (unit.generation != generation || unit.state != State::Loaded) return;
  unit.state = State::Idle;
  ++stats_.expired;
  OnRewardedExpired.Raise(unitId);
}

void DesktopAdNetwork::ShowRewarded(const std::string& unitId, const std::optional<std::string>&) {
  Unit& unit = FindOrAdd(unitId);
  auto closeUnshown = [this, unitId] {
    Schedule(Now(), [this, unitId] {
      ++stats_.closed;
      OnRewardedClosed.Raise(unitId);
    });
  };
  if (unit.state != State::Loaded) {
    // The game thought a video was ready (an expiry was still on its way): close at once, so
    // whoever asked hears back and grants nothing.
    Log::Error("Ads: no loaded video for unit {}", unitId);
    return closeUnshown();
  }
  ++stats_.shows;
  ++unit.generation;  // the loaded video is used up; its expiry no longer applies
  HouseVideoSurface* surface = HouseVideoSurface::Current();
  if (!surface || !surface->gameObject()->activeInHierarchy()) {
    Log::Error("Ads: no surface to play the video on");
    unit.state = State::Idle;
    return closeUnshown();
  }
  // Set before Play, since SurfaceClosed ignores a unit that is not Showing.
  unit.state = State::Showing;
  unit.showStartedAt = Now();
  unit.creative = nextCreative_++;
  PlayOnSurface(unit);
}

// Needs a current surface, which ShowRewarded has just checked. The callbacks carry the id and a
// weak self_ instead of references, and queue their events so that listeners run from
// DispatchPending.
void DesktopAdNetwork::PlayOnSurface(Unit& unit) {
  const std::string id = unit.id;
  const std::uint64_t generation = unit.generation;
  std::weak_ptr<DesktopAdNetwork*> self = self_;
  HouseVideoListener listener;
  listener.started = [self, id] {
    if (auto s = self.lock(); s && *s) {
      DesktopAdNetwork* n = *s;
      n->Schedule(Now(), [n, id] { n->OnRewardedShown.Raise(id); });
    }
  };
  listener.completed = [self, id] {
    if (auto s = self.lock(); s && *s) {
      DesktopAdNetwork* n = *s;
      n->Schedule(Now(), [n, id] {
        ++n->stats_.rewards;
        n->OnRewardedRewardReceived.Raise(id, REWARD_LABEL, REWARD_AMOUNT);
      });
    }
  };
  listener.closed = [self, id, generation] {
    if (auto s = self.lock(); s && *s) (*s)->SurfaceClosed(id, generation);
  };
  HouseVideoClip clip;
  clip.unitId = id;
  clip.duration = settings_.videoSeconds;
  clip.creative = unit.creative;
  HouseVideoSurface::Current()->Play(clip, std::move(listener));
}

// The unit is free for a new request at once, while the event waits for a dispatch. A second close
// of the same video finds the state Idle and is ignored. A reward queued earlier is delivered
// first, as its order number is lower.
void DesktopAdNetwork::SurfaceClosed(const std::string& unitId, std::uint64_t generation) {
  Unit& unit = FindOrAdd(unitId);
  if (unit.generation != generation || unit.state != State::Showing) return;
  unit.state = State::Idle;
  Schedule(Now(), [this, unitId] {
    ++stats_.closed;
    OnRewardedClosed.Raise(unitId);
  });
}

void DesktopAdNetwork::DispatchPending() {
  const double now = Now();
  if (!started_) {
    started_ = true;
    Schedule(now + settings_.initSeconds, [this] {
      initialized_ = true;
      OnInitialized.Raise("desktop-house");
    });
  }
  if (settings_.closeAfterSeconds >= 0) {
    for (auto& unit : units_) {
      // With closeAfterSeconds 5, a video started at 20 is closed by the first dispatch at 25 or
      // later.
      if (unit->state != State::Showing || now - unit->showStartedAt < settings_.closeAfterSeconds) continue;
      if (HouseVideoSurface* surface = HouseVideoSurface::Current()) surface->Close();
    }
  }
  // Steps queued while these run (a listener asking for the next video) wait for the next frame,
  // as a real service's answers would.
  const std::uint64_t cutoff = nextOrder_;
  // Picks the earliest due step, by time and then by queueing order, and searches afresh each
  // round because a step may add to pending_.
  for (;;) {
    auto best = pending_.end();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->order >= cutoff || it->at > now) continue;
      if (best == pending_.end() || std::tie(it->at, it->order) < std::tie(best->at, best->order)) best = it;
    }
    if (best == pending_.end()) break;
    // Moved out and erased before the call: the step may queue another, which can reallocate
    // pending_ and leave best dangling.
    std::function<void()> deliver = std::move(best->deliver);
    pending_.erase(best);
    deliver();
  }
}

}  // namespace sw
