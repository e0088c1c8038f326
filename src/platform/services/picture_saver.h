#pragma once
// Keeping a picture the game made for the player: a PNG in the pictures folder on the desktop, a
// download in a browser. Encoding and writing a large picture costs more than a frame, so a save
// is started on the main thread and its answer comes back there in a later frame.
#include "platform/render/image.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sw {

struct SavedPicture {
  bool ok = false;
  /// Where it went, for the player to read: the home folder shown as "~". Empty on failure.
  std::string shownPath;
  /// The file written (on the desktop), or the download's file name.
  std::string path;
  /// Why it failed, for the log.
  std::string error;
};

/// What a save's answer is handed to, on the main thread.
using PictureSaved = std::function<void(const SavedPicture&)>;

class IPictureSaver {
 public:
  virtual ~IPictureSaver() = default;
  /// Starts keeping the picture. stem is a name the game made (IsPictureStem); the saver adds
  /// ".png" and never replaces a picture that is there: a taken name gets a counter. The answer
  /// goes to `done` from a later Dispatch, never from inside Save, exactly once.
  void Save(Image picture, std::string stem, PictureSaved done);
  /// Once a frame on the main thread: hands every answer that has come in to its `done`, in the
  /// order the saves were started.
  void Dispatch();
  /// Waits until every save started so far has its answer ready for Dispatch (the QA harness
  /// waits so before it looks at the file).
  virtual void Flush() {}
  /// Saves started whose answer Dispatch has not handed over yet.
  int Pending() const;

 protected:
  /// Does the saving, here or on a thread of the saver's: must call Answer once for it, from any
  /// thread, by the time Flush returns.
  virtual void Start(Image picture, std::string stem, PictureSaved done) = 0;
  void Answer(PictureSaved done, SavedPicture result);

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<PictureSaved, SavedPicture>> answers_;
  int pending_ = 0;
};

/// Nowhere to keep pictures: every save fails, saying so. The default until a platform installs one.
class NullPictureSaver : public IPictureSaver {
 protected:
  void Start(Image picture, std::string stem, PictureSaved done) override;
};

}  // namespace sw
