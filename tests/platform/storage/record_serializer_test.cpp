/*
 * Checks that records written as CBOR come back equal, and that failures surface as RecordError,
 * with InvalidCastError kept for a sound record of another type. MakeSample supplies valid
 * records, while Cbor, SampleHeader, Nested and ManyItems build encodings the reader has to
 * refuse. Several file tests also look at the folder or at the process's open descriptors
 * afterwards, so leftover temporary files and unclosed files count as failures. WithFileSizeLimit
 * changes process-wide state and puts it back after its body returns.
 */
#include "platform/storage/record_serializer.h"
#include "platform/storage/detail/record_json.h"
#include "platform/storage/file_bytes.h"
#include "platform/storage/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>

#include <sys/resource.h>

using namespace sw;
using ::testing::HasSubstr;

namespace {

struct Inner {
  float height = 0;
  std::string id;
  bool operator==(const Inner&) const = default;
  SW_RECORD_FIELDS(height, id)
};

struct Sample {
  static constexpr std::string_view RECORD_TYPE = "Sample";
  int level = 0;
  std::vector<float> heights;
  std::vector<Inner> inner;
  std::map<std::string, int> counts;
  bool operator==(const Sample&) const = default;
  SW_RECORD_FIELDS(level, heights, inner, counts)
};

struct Other {
  static constexpr std::string_view RECORD_TYPE = "Other";
  int level = 0;
  SW_RECORD_FIELDS(level)
};

// rings sets only the number of heights, so it controls the encoded size and makes records with
// different counts unequal. MakeSample(3) holds heights of about 0.5, 0.51 and 0.52; the rest is
// the same for each call.
Sample MakeSample(int rings) {
  Sample s;
  s.level = 42;
  for (int i = 0; i < rings; ++i) s.heights.push_back(0.5f + 0.01f * static_cast<float>(i));
  s.inner = {{1.25f, "bow"}, {-0.1f, "star"}};
  s.counts = {{"keys", 3}, {"gifts", -1}};
  return s;
}

std::vector<std::uint8_t> Cbor(const nlohmann::json& j) { return nlohmann::json::to_cbor(j); }

// Iterating the folder opens a descriptor of its own, which is counted too. Compare two results
// rather than reading one as an exact number.
std::size_t OpenFileCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(RecordSerializer, ARecordReadsBackFromItsFile) {
  test::TempDir dir;
  const Sample original = MakeSample(40);
  RecordSerializer::WriteFile(dir / "sample.dat", original);
  EXPECT_EQ(RecordSerializer::ReadFile<Sample>(dir / "sample.dat"), original);
  EXPECT_EQ(test::FileNames(dir.Path()), std::vector<std::string>{"sample.dat"}) << "no temporary file left";
}

TEST(RecordSerializer, ARecordOfAnotherTypeIsAnInvalidCast) {
  test::TempDir dir;
  RecordSerializer::WriteFile(dir / "other.dat", Other{7});
  try {
    RecordSerializer::ReadFile<Sample>(dir / "other.dat");
    FAIL() << "no error";
  } catch (const InvalidCastError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Other"));
    EXPECT_THAT(e.what(), HasSubstr("Sample"));
    EXPECT_THAT(e.what(), HasSubstr("other.dat"));
  }
  // Also caught by whoever handles record errors in general.
  EXPECT_THROW(RecordSerializer::Deserialize<Sample>(RecordSerializer::Serialize(Other{7})), RecordError);
}

struct DamagedCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

class RecordSerializerDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(RecordSerializerDamaged, BytesAreARecordErrorNotACast) {
  test::TempDir dir;
  test::WriteAll(dir / "bad.dat", GetParam().bytes);
  const std::size_t openBefore = OpenFileCount();
  // InvalidCastError is also a RecordError, so its handler has to come first; below the general
  // one it would not be reached, and damage reported as a cast would pass.
  try {
    RecordSerializer::ReadFile<Sample>(dir / "bad.dat");
    FAIL() << "no error";
  } catch (const InvalidCastError& e) {
    FAIL() << "damage reported as a cast: " << e.what();
  } catch (const RecordError& e) {
    EXPECT_THAT(e.what(), HasSubstr("bad.dat"));
  }
  EXPECT_EQ(OpenFileCount(), openBefore) << "the file must be closed when the error leaves";
}

std::vector<std::uint8_t> Truncated() {
  auto bytes = RecordSerializer::Serialize(MakeSample(40));
  bytes.resize(bytes.size() / 2);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Damage, RecordSerializerDamaged,
                         ::testing::Values(DamagedCase{"Empty", {}}, DamagedCase{"Truncated", Truncated()},
                                           DamagedCase{"Garbage", std::vector<std::uint8_t>(64, 0xFF)},
                                           DamagedCase{"UntypedMap", Cbor({{"level", 3}})},
                                           DamagedCase{"TypeNotText", Cbor({{"type", 5}, {"data", {{"level", 3}}}})},
                                           DamagedCase{"NoData", Cbor({{"type", "Sample"}})},
                                           DamagedCase{"DataOfWrongShape",
                                                       Cbor({{"type", "Sample"}, {"data", {{"level", "three"}}}})},
                                           DamagedCase{"BareArray", Cbor(nlohmann::json::array({1, 2, 3}))}),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside bytes that would cost the loader its stack or its memory: refused before the decoder
// builds anything. Each one is damage, not a cast.
// {"type": "Sample", "data": ...} up to the data's first byte.
std::vector<std::uint8_t> SampleHeader() {
  return {0xA2, 0x64, 't', 'y', 'p', 'e', 0x66, 'S', 'a', 'm', 'p', 'l', 'e', 0x64, 'd', 'a', 't', 'a'};
}

// Writes the opener levels times and then tail as the innermost value: Nested(0x81, 2, {0x00})
// puts [[0]] after the header. The header's own map adds one more level around it. With an empty
// tail the nesting is left open, as in the indefinite array case.
std::vector<std::uint8_t> Nested(std::uint8_t opener, std::size_t levels, std::vector<std::uint8_t> tail) {
  std::vector<std::uint8_t> bytes = SampleHeader();
  for (std::size_t i = 0; i < levels; ++i) {
    bytes.push_back(opener);
    if (opener == 0xA1) bytes.push_back(0x60);  // a one-pair map: key "" then the next level
  }
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

std::vector<std::uint8_t> ManyItems(std::size_t count) {
  // An array of count small integers, announced with a 4-byte length.
  std::vector<std::uint8_t> bytes = SampleHeader();
  bytes.push_back(0x9A);
  // CBOR lengths are big-endian, so the highest byte goes first: a count of 258 gives 0, 0, 1, 2.
  // The count has to fit in 32 bits to agree with the items appended below.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(count >> shift));
  bytes.insert(bytes.end(), count, std::uint8_t{0x01});
  return bytes;
}

TEST(RecordSerializer, RecordsBeyondTheLimitsAreDamageNotACrash) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // MAX_DEPTH arrays inside the header's map make MAX_DEPTH + 1 levels, and MAX_ITEMS + 1 is
  // likewise just over. The last case announces a text far longer than the input, so a length has
  // to be checked against the bytes that are left.
  const Case cases[] = {
      {"deeply nested arrays", Nested(0x81, 200'000, {0x00})},
      {"deeply nested maps", Nested(0xA1, 100'000, {0x00})},
      {"nested indefinite arrays", Nested(0x9F, 200'000, {})},
      {"nested just past the depth limit", Nested(0x81, RecordSerializer::MAX_DEPTH, {0x00})},
      {"too many items", ManyItems(RecordSerializer::MAX_ITEMS + 1)},
      {"a length past the end", {0xA2, 0x64, 't', 'y', 'p', 'e', 0x7B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    try {
      RecordSerializer::Deserialize<Sample>(c.bytes);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const InvalidCastError& e) {
      ADD_FAILURE() << c.name << ": reported as a cast: " << e.what();
    } catch (const RecordError& e) {
      // Refused as bytes, before a record was built from them.
      EXPECT_THAT(e.what(), HasSubstr("Damaged record")) << c.name;
    }
  }
  // Just inside the limits still decodes (and then fails on its shape, which is a different error).
  try {
    // MAX_DEPTH - 2 arrays plus the header's map come to MAX_DEPTH - 1 levels, so the depth check
    // passes. The message then shows the later stage: the text "Damaged record" expected above
    // does not occur in "Damaged Sample record".
    RecordSerializer::Deserialize<Sample>(Nested(0x81, RecordSerializer::MAX_DEPTH - 2, {0x00}));
    ADD_FAILURE() << "an array read as a Sample";
  } catch (const RecordError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Damaged Sample record")) << "decoded, then refused for its shape";
  }
}

TEST(RecordSerializer, AFileLargerThanARecordMayBeIsDamageAndIsNotReadIn) {
  test::TempDir dir;
  {
    // The inner scope closes the stream, so its buffered bytes are in the file before it is
    // resized.
    std::ofstream out(dir / "huge.dat", std::ios::binary);
    auto bytes = RecordSerializer::Serialize(MakeSample(1));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Growing a file fills it with zero bytes and leaves the valid record at its start. Since bytes
  // after the first record are otherwise ignored, only the size, one byte over MAX_BYTES, can
  // cause the refusal.
  std::filesystem::resize_file(dir / "huge.dat", RecordSerializer::MAX_BYTES + 1);
  try {
    RecordSerializer::ReadFile<Sample>(dir / "huge.dat");
    FAIL() << "no error";
  } catch (const RecordError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Damaged"));
    EXPECT_THAT(e.what(), HasSubstr("huge.dat"));
  }
}

// An older writer overwrote files in place without truncating: a short record over a long one
// left the long one's tail behind. Reading stops after the first item.
TEST(RecordSerializer, BytesAfterTheFirstRecordAreIgnored) {
  test::TempDir dir;
  const Sample shortRecord = MakeSample(1);
  auto longBytes = RecordSerializer::Serialize(MakeSample(200));
  auto shortBytes = RecordSerializer::Serialize(shortRecord);
  ASSERT_LT(shortBytes.size(), longBytes.size());
  std::copy(shortBytes.begin(), shortBytes.end(), longBytes.begin());
  test::WriteAll(dir / "torn.dat", longBytes);

  EXPECT_EQ(RecordSerializer::ReadFile<Sample>(dir / "torn.dat"), shortRecord);
}

// Runs body with writes to regular files capped at limit bytes, the way a full disk fails them
// part way through.
template <class F>
void WithFileSizeLimit(rlim_t limit, F&& body) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the write
  // fail with an error. This has to be in place before the limit drops.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit capped = old;
  // Only the soft limit is lowered, because an unprivileged process could not raise a lowered hard
  // limit again. The restore is plain code after the call, so body has to keep its exceptions to
  // itself.
  capped.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &capped), 0);
  body();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
}

TEST(RecordSerializer, AWriteThatFailsPartWayLeavesTheOldRecord) {
  test::TempDir dir;
  const Sample old = MakeSample(2);
  RecordSerializer::WriteFile(dir / "save.dat", old);
  const auto oldSize = std::filesystem::file_size(dir / "save.dat");
  const Sample bigger = MakeSample(2000);
  ASSERT_GT(RecordSerializer::Serialize(bigger).size(), 4 * oldSize);

  const std::size_t openBefore = OpenFileCount();
  bool threw = false;
  // The limit lies between the two sizes: with an old record of 100 bytes it is 200, while the new
  // one takes more than 400, so the write can start but not finish.
  WithFileSizeLimit(2 * oldSize, [&] {
    try {
      RecordSerializer::WriteFile(dir / "save.dat", bigger);
    } catch (const RecordError&) {
      threw = true;
    }
  });
  EXPECT_TRUE(threw);
  EXPECT_EQ(OpenFileCount(), openBefore);
  EXPECT_EQ(RecordSerializer::ReadFile<Sample>(dir / "save.dat"), old);
  EXPECT_EQ(test::FileNames(dir.Path()), std::vector<std::string>{"save.dat"}) << "the partial file is removed";

  RecordSerializer::WriteFile(dir / "save.dat", bigger);
  EXPECT_EQ(RecordSerializer::ReadFile<Sample>(dir / "save.dat"), bigger);
}

TEST(RecordSerializer, AStaleTemporaryFileFromACrashDoesNotGetInTheWay) {
  test::TempDir dir;
  const Sample old = MakeSample(3);
  RecordSerializer::WriteFile(dir / "save.dat", old);
  auto partial = RecordSerializer::Serialize(MakeSample(500));
  partial.resize(partial.size() / 3);
  // Plants an unfinished write beside the good file. Reading must ignore it, and the next write
  // must end with save.dat alone in the folder.
  test::WriteAll(dir / "save.dat.tmp", partial);

  EXPECT_EQ(RecordSerializer::ReadFile<Sample>(dir / "save.dat"), old);
  const Sample next = MakeSample(4);
  RecordSerializer::WriteFile(dir / "save.dat", next);
  EXPECT_EQ(RecordSerializer::ReadFile<Sample>(dir / "save.dat"), next);
  EXPECT_EQ(test::FileNames(dir.Path()), std::vector<std::string>{"save.dat"});
}

TEST(RecordSerializer, AFolderThatCannotTakeTheFileIsAnError) {
  test::TempDir dir;
  EXPECT_THROW(RecordSerializer::WriteFile(dir / "missing-folder" / "save.dat", MakeSample(1)), RecordError);
  EXPECT_THROW(RecordSerializer::ReadFile<Sample>(dir / "missing.dat"), RecordError);
}

}  // namespace
