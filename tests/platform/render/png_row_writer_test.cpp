// The row-at-a-time PNG writer: whatever the picture, a decoder reads back exactly its pixels; a
// file with rows missing or to spare, or that cannot be written, is a failure.
#include "platform/render/png_row_writer.h"

#include "platform/render/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

using namespace sw;

namespace {

// Noise hardly compresses, while the other two must shrink well; the size check below depends on
// that difference.
enum class Fill { Noise, Gradient, Flat };

struct PictureCase {
  const char* name;
  int width;
  int height;
  Fill fill;
};

Image Picture(const PictureCase& c) {
  Image img(c.width, c.height);
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      std::uint8_t* p = img.Row(y) + static_cast<std::size_t>(x) * 4;
      for (int i = 0; i < 4; ++i) {
        switch (c.fill) {
          case Fill::Noise: p[i] = static_cast<std::uint8_t>(random()); break;
          // The sum wraps at 256. Channel 0 is x + 3y and channel 3 is 4x, so swapped channels or
          // mixed-up rows change the picture.
          case Fill::Gradient: p[i] = static_cast<std::uint8_t>(x * (i + 1) + y * (3 - i)); break;
          // Gives 17, 57, 97 and 137 for the four channels, all different, so a swap of channels
          // shows even in a flat picture.
          case Fill::Flat: p[i] = static_cast<std::uint8_t>(40 * i + 17); break;
        }
      }
    }
  return img;
}

// The name becomes part of the file name, so cases with different names do not overwrite each
// other's files.
std::string PathFor(const std::string& name) {
  return (std::filesystem::path(::testing::TempDir()) / ("png_rows_" + name + ".png")).string();
}

std::optional<Image> ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields no bytes here, and the decoder is handed an empty buffer.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Image::Decode(bytes);
}

// Rows of an Image run bottom up; the file's run top down.
bool WriteTopDown(const Image& img, const std::string& path) {
  PngRowWriter png(path, img.width, img.height);
  for (int y = img.height - 1; y >= 0; --y) png.WriteRow(img.Row(y));
  // WriteRow's outcome is not looked at along the way; Finish gives the verdict on the whole file.
  return png.Finish();
}

class PngRows : public ::testing::TestWithParam<PictureCase> {};

}  // namespace

TEST_P(PngRows, DecodeToExactlyThePixelsWritten) {
  const Image img = Picture(GetParam());
  const std::string path = PathFor(GetParam().name);
  ASSERT_TRUE(WriteTopDown(img, path));
  std::optional<Image> back = ReadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, img.width);
  EXPECT_EQ(back->height, img.height);
  EXPECT_TRUE(back->rgba == img.rgba);
  // Compressed: a flat or smooth picture takes a small part of its raw size.
  if (GetParam().fill != Fill::Noise) {
    // The 200 bytes leave room for the fixed parts of a PNG, which outweigh tiny pictures:
    // OddSizes has 84 raw bytes, so its limit is 221. For WideFlat, 21600 raw bytes give a limit
    // of 5600.
    EXPECT_LT(std::filesystem::file_size(path), img.rgba.size() / 4 + 200);
  }
  std::filesystem::remove(path);
}

// The sizes cover a single pixel, odd widths, 116788 raw bytes of noise, and pictures much wider
// or taller than the other way.
INSTANTIATE_TEST_SUITE_P(Render, PngRows,
                         ::testing::Values(PictureCase{"OnePixel", 1, 1, Fill::Noise},
                                           PictureCase{"OddSizes", 3, 7, Fill::Gradient},
                                           PictureCase{"NoiseLargerThanAChunk", 301, 97, Fill::Noise},
                                           PictureCase{"WideFlat", 1080, 5, Fill::Flat},
                                           PictureCase{"TallGradient", 17, 400, Fill::Gradient}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngRowWriter, FailsWithRowsMissingOrToSpareOrNowhereToWrite) {
  const Image img = Picture({"", 4, 3, Fill::Gradient});
  {
    PngRowWriter png(PathFor("short"), 4, 3);
    png.WriteRow(img.Row(2));
    // Two of the three announced rows are written, so Finish must refuse.
    png.WriteRow(img.Row(1));
    EXPECT_FALSE(png.Finish());
  }
  {
    PngRowWriter png(PathFor("long"), 4, 3);
    for (int y = 2; y >= 0; --y) png.WriteRow(img.Row(y));
    // A fourth row for a height of three. The extra row must be remembered as an error, although
    // the first three made a complete picture.
    png.WriteRow(img.Row(0));
    EXPECT_FALSE(png.Finish());
  }
  {
    PngRowWriter png((std::filesystem::path(::testing::TempDir()) / "no_such_folder" / "x.png").string(), 4, 3);
    EXPECT_FALSE(png.ok());
    // Rows may still be handed to a writer that failed to open; the error stays until Finish
    // reports it.
    for (int y = 2; y >= 0; --y) png.WriteRow(img.Row(y));
    EXPECT_FALSE(png.Finish());
  }
  {
    // A width of zero is refused at construction, before any row is written.
    PngRowWriter png(PathFor("empty"), 0, 3);
    EXPECT_FALSE(png.ok());
    EXPECT_FALSE(png.Finish());
  }
}
