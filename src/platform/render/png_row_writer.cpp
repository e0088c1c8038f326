/*
 * Writes an RGBA PNG one row at a time. The constructor puts out the signature and header,
 * WriteRow filters a row against the one before it and feeds it to Compress, and Finish ends the
 * compressed stream and closes the file. Rows must come top first, exactly as many as the height
 * given. A failure clears ok_, after which later rows are refused and Finish returns false. The
 * destructor frees the compressor but does not complete the file, so Finish has to be called.
 */
#include "platform/render/png_row_writer.h"

#include "platform/core/log.h"

#include <array>
#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
// The browser build has no zlib: there the rows are kept and compressed at the end by the image
// writer's own compressor (a browser never takes full-screen screenshots from a command line).
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);
#else
#include <zlib.h>
#endif

namespace sw {

namespace {

// Upper limit for the data of one IDAT chunk: the size of the zlib output buffer and of the
// browser build's slices.
constexpr std::size_t IDAT_BYTES = 64 * 1024;

// Takes and returns the running value without the final inversion, so a checksum can continue over
// several pieces; Chunk supplies the starting ones and inverts at the end.
std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// PNG stores integers with the high byte first: 1920 becomes 00 00 07 80.
void PutBigEndian(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

// Picks the neighbour closest to a + b - c. For a = 10, b = 20, c = 12 the estimate is 18 and b
// wins with distance 2. Ties must go to a, then b, because decoders repeat the same choice.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

struct PngRowWriter::Deflate {
#ifdef __EMSCRIPTEN__
  std::vector<std::uint8_t> all;
#else
  z_stream stream{};
  // Tells the destructor whether deflateInit succeeded and deflateEnd is due.
  bool started = false;
#endif
};

PngRowWriter::PngRowWriter(const std::string& path, int width, int height)
    : path_(path), height_(height), deflate_(std::make_unique<Deflate>()) {
  if (width <= 0 || height <= 0) {
    Log::Error("PngRowWriter: no picture of {}x{} for {}", width, height, path);
    return;
  }
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    Log::Error("PngRowWriter: cannot open {}", path);
    return;
  }
#ifndef __EMSCRIPTEN__
  // Level 6, zlib's own default: a full-screen frame in tens of milliseconds, about the size of the
  // whole-picture writer's files.
  if (deflateInit(&deflate_->stream, 6) != Z_OK) {
    Log::Error("PngRowWriter: the compressor does not start");
    return;
  }
  deflate_->started = true;
#endif
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // The row above the first one counts as zeros in PNG filtering.
  previous_.assign(rowBytes, 0);
  current_.resize(rowBytes);
  // One byte more than a row, for the filter number that goes in front.
  filtered_.resize(rowBytes + 1);
  best_.resize(rowBytes + 1);
  compressed_.resize(IDAT_BYTES);

  static constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out_.write(reinterpret_cast<const char*>(SIGNATURE), sizeof(SIGNATURE));
  std::uint8_t header[13];
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header + 4, static_cast<std::uint32_t>(height));
  header[8] = 8;   // bits per channel
  header[9] = 6;   // RGBA
  header[10] = 0;  // deflate
  header[11] = 0;  // adaptive filters
  header[12] = 0;  // not interlaced
  Chunk("IHDR", header, sizeof(header));
  ok_ = static_cast<bool>(out_);
}

PngRowWriter::~PngRowWriter() {
#ifndef __EMSCRIPTEN__
  if (deflate_->started) deflateEnd(&deflate_->stream);
#endif
}

void PngRowWriter::Chunk(const char type[4], const std::uint8_t* data, std::size_t size) {
  std::uint8_t head[8];
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  // The checksum covers the type and the data but not the length, hence the start at head + 4.
  std::uint32_t crc = Crc(0xFFFFFFFFu, head + 4, 4);
  crc = Crc(crc, data, size) ^ 0xFFFFFFFFu;
  std::uint8_t tail[4];
  PutBigEndian(tail, crc);
  out_.write(reinterpret_cast<const char*>(head), 8);
  if (size) out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out_.write(reinterpret_cast<const char*>(tail), 4);
}

void PngRowWriter::Compress(const std::uint8_t* data, std::size_t size, bool last) {
#ifdef __EMSCRIPTEN__
  // Rows only pile up until the last call. The result is then cut into slices: 150000 bytes become
  // chunks of 65536, 65536 and 18928.
  deflate_->all.insert(deflate_->all.end(), data, data + size);
  if (!last) return;
  int length = 0;
  unsigned char* z = stbi_zlib_compress(deflate_->all.data(), static_cast<int>(deflate_->all.size()), &length, 8);
  if (!z) {
    ok_ = false;
    return;
  }
  for (int at = 0; at < length; at += static_cast<int>(IDAT_BYTES))
    Chunk("IDAT", z + at, std::min<std::size_t>(IDAT_BYTES, static_cast<std::size_t>(length - at)));
  std::free(z);
  deflate_->all = {};
#else
  z_stream& z = deflate_->stream;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  for (;;) {
    z.next_out = compressed_.data();
    z.avail_out = static_cast<uInt>(compressed_.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    // Z_BUF_ERROR is not a failure: it comes back when the previous pass took all input and filled
    // the buffer exactly, and the loop then ends on the untouched buffer.
    if (result == Z_STREAM_ERROR) {
      ok_ = false;
      return;
    }
    const std::size_t produced = compressed_.size() - z.avail_out;
    if (produced) Chunk("IDAT", compressed_.data(), produced);
    // Room left in the buffer means all input was taken. The last call must go on until
    // Z_STREAM_END, or the tail of the stream would be lost.
    if (last ? result == Z_STREAM_END : z.avail_out != 0) break;
  }
#endif
}

void PngRowWriter::WriteRow(const std::uint8_t* rgba) {
  // A row beyond the height also spoils the file, since the header has already promised the count.
  if (!ok_ || rows_ >= height_) {
    ok_ = false;
    return;
  }
  const std::size_t n = current_.size();
  std::memcpy(current_.data(), rgba, n);
  // Each row takes the filter whose output is smallest in absolute value, the usual guess at what
  // compresses best.
  long bestCost = -1;
  for (std::uint8_t filter = 0; filter < 5; ++filter) {
    filtered_[0] = filter;
    long cost = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // Neighbours are the same channel one pixel (4 bytes) to the left, above, and above left;
      // left of the picture they are 0.
      const int x = current_[i], a = i >= 4 ? current_[i - 4] : 0, b = previous_[i];
      const int c = i >= 4 ? previous_[i - 4] : 0;
      int predicted = 0;
      switch (filter) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default: break;
      }
      // Differences wrap modulo 256, which the decoder undoes. For x = 5 and prediction 10 the
      // byte is 251, and its cost is 5, as for -5.
      const auto out = static_cast<std::uint8_t>(x - predicted);
      filtered_[i + 1] = out;
      cost += out < 128 ? out : 256 - out;
    }
    if (bestCost < 0 || cost < bestCost) {
      bestCost = cost;
      // Swapping keeps the winner without a copy; the next filter overwrites every byte of the
      // other buffer. Equal costs keep the lower filter number.
      best_.swap(filtered_);
    }
  }
  Compress(best_.data(), best_.size(), false);
  // The next row is predicted from the unfiltered bytes, so current_ is kept, not best_.
  previous_.swap(current_);
  ++rows_;
}

bool PngRowWriter::Finish() {
  // Repeated calls return the first result and write nothing more.
  if (finished_) return ok_;
  finished_ = true;
  if (ok_ && rows_ != height_) {
    Log::Error("PngRowWriter: {} has {} of its {} rows", path_, rows_, height_);
    ok_ = false;
  }
  if (ok_) Compress(nullptr, 0, true);
  if (ok_) Chunk("IEND", nullptr, 0);
  // Closing flushes what is still buffered, so a full disk may show only now; check the stream
  // after it, not before.
  out_.close();
  if (out_.fail()) ok_ = false;
  if (!ok_) Log::Error("PngRowWriter: cannot write {}", path_);
  return ok_;
}

}  // namespace sw
