#pragma once
// A PNG written a row at a time, top row first: a large picture (a full-screen screenshot) never
// needs to be in memory whole, nor do the encoder's filtered and compressed copies of it.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sw {

class PngRowWriter {
 public:
  /// Opens `path` for an RGBA8 picture of width × height (both over 0); check ok().
  PngRowWriter(const std::string& path, int width, int height);
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  bool ok() const { return ok_; }
  /// The next row from the top: width × 4 bytes of RGBA.
  void WriteRow(const std::uint8_t* rgba);
  /// Ends the file; true when every row came and everything reached the disk. Logs a failure.
  bool Finish();

 private:
  struct Deflate;
  void Chunk(const char type[4], const std::uint8_t* data, std::size_t size);
  void Compress(const std::uint8_t* data, std::size_t size, bool last);

  std::string path_;
  int height_;
  int rows_ = 0;
  bool ok_ = false;
  bool finished_ = false;
  std::ofstream out_;
  std::unique_ptr<Deflate> deflate_;
  std::vector<std::uint8_t> previous_, current_, filtered_, best_, compressed_;
};

}  // namespace sw
