/*
 * Counts the saves under way and keeps their answers behind one mutex until Dispatch hands them to
 * the callers.
 */
#include "platform/services/picture_saver.h"

namespace sw {

void IPictureSaver::Save(Image picture, std::string stem, PictureSaved done) {
  {
    // Counted before Start, so an answer is never taken off a count that lacks it. The lock ends
    // before Start because a saver may call Answer from there, as NullPictureSaver does, and the
    // mutex cannot be locked twice.
    std::lock_guard lock(mutex_);
    ++pending_;
  }
  Start(std::move(picture), std::move(stem), std::move(done));
}

void IPictureSaver::Answer(PictureSaved done, SavedPicture result) {
  std::lock_guard lock(mutex_);
  answers_.emplace_back(std::move(done), std::move(result));
}

void IPictureSaver::Dispatch() {
  std::vector<std::pair<PictureSaved, SavedPicture>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(answers_);
    pending_ -= static_cast<int>(ready.size());
  }
  // Outside the lock: an answer may start the next save.
  for (auto& [done, result] : ready)
    if (done) done(result);
}

int IPictureSaver::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

void NullPictureSaver::Start(Image, std::string stem, PictureSaved done) {
  SavedPicture result;
  result.error = "no place to keep pictures on this device (";
  result.error += stem;
  result.error += " not saved)";
  Answer(std::move(done), std::move(result));
}

}  // namespace sw
