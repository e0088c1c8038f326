#pragma once
// A spool of the gallery kept as a picture: made by the content's picture maker on the frame of the
// tap (it needs the GL device), kept by the platform's picture saver off the main thread, and a
// toast, when the saver answers, saying where it went or that it failed.
#include "platform/render/image.h"

#include <ctime>
#include <functional>
#include <string>

namespace sw {

class GallerySpool;

/// The last share of the run, as the report shows it.
struct SpoolShareResult {
  bool ok = false;
  /// The record shared (spool_<level>).
  std::string spool;
  /// The file (or download) written, and how the toast showed it; empty on failure.
  std::string path;
  std::string shownPath;
  /// The picture's size in pixels (0 when none was made).
  int width = 0;
  int height = 0;
  /// What the toast said.
  std::string message;
};

class SpoolShare {
 public:
  using PictureMaker = std::function<Image(const GallerySpool&)>;

  static constexpr const char* SAVED_PREFIX = "Picture saved to ";
  static constexpr const char* FAILED_TEXT = "THE PICTURE COULD NOT BE SAVED";

  /// Makes the spool's picture and hands it to Services::PictureSaver() under PictureStem's name.
  /// When the saver answers (a later frame's Dispatch), a toast says where it went or that it
  /// failed, and the result becomes Last(). A picture that could not be drawn fails at once.
  static void Share(const GallerySpool& spool, const PictureMaker& makePicture);

  /// The file name's stem, made only from numbers the game owns: "level_<shown level>_<yyyy-mm-dd>"
  /// (the first level is 1). The saver adds the counter that keeps an older picture of the day.
  static std::string PictureStem(int levelNumber, const std::tm& localDate);

  /// The last share of this run that has its answer (null before the first), and how many
  /// were asked for.
  static const SpoolShareResult* Last();
  static int Count();
  /// Shares asked for whose answer has not come yet.
  static int Pending();
};

}  // namespace sw
