// The contract every preference store keeps, run against each implementation.
#include "platform/backends/sqlite/sqlite_preference_store.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace sw;

namespace {

struct MemoryStoreFactory {
  std::unique_ptr<PreferenceStore> Open() { return std::make_unique<MemoryPreferenceStore>(); }
};

// Holds the directory as a member so that the database's folder lasts as long as the factory, not
// just for the Open() call.
struct SqliteStoreFactory {
  test::TempDir dir;
  std::unique_ptr<PreferenceStore> Open() { return OpenPreferenceStore(dir.Path()); }
};

template <class Factory>
class PreferenceStoreContract : public ::testing::Test {
 protected:
  Factory factory;
  // Members are initialised in declaration order, so factory has to stay above store, whose
  // initialiser calls it. Destruction runs the other way: the store goes first, while the SQLite
  // factory's directory object still exists.
  std::unique_ptr<PreferenceStore> store = factory.Open();
};

using Stores = ::testing::Types<MemoryStoreFactory, SqliteStoreFactory>;
TYPED_TEST_SUITE(PreferenceStoreContract, Stores);

TYPED_TEST(PreferenceStoreContract, AbsentKeysAnswerTheCallersDefault) {
  PreferenceStore& s = *this->store;
  EXPECT_FALSE(s.HasKey("missing"));
  EXPECT_EQ(s.GetInt("missing", -2), -2);
  EXPECT_EQ(s.GetFloat("missing", 0.25f), 0.25f);
  EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
}

TYPED_TEST(PreferenceStoreContract, EachTypeReadsBackExactly) {
  PreferenceStore& s = *this->store;
  const std::int32_t ints[] = {0, -2, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  // Compared with plain equality: 0.1 has no exact binary form and denorm_min() is the smallest
  // positive float, so rounding or flushing to zero on the way would show.
  const float floats[] = {0.1f, -3.5e-20f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
  // The explicit length 3 keeps the zero byte and the b after it; built from the bare literal, the
  // string would end after the a.
  const std::string texts[] = {"", "gift_item_7", std::string("a\0b", 3), "\xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\xb5"};
  for (std::int32_t v : ints) {
    s.SetInt("int", v);
    // 99 is not among the values written, so a lost entry cannot pass as a match.
    EXPECT_EQ(s.GetInt("int", 99), v);
  }
  for (float v : floats) {
    s.SetFloat("float", v);
    EXPECT_EQ(s.GetFloat("float", 99.0f), v);
  }
  for (const std::string& v : texts) {
    s.SetString("text", v);
    EXPECT_EQ(s.GetString("text", "default"), v);
  }
}

TYPED_TEST(PreferenceStoreContract, AKeyHoldsOneTypeAndOtherReadsAnswerTheDefault) {
  PreferenceStore& s = *this->store;
  s.SetInt("key", 5);
  EXPECT_TRUE(s.HasKey("key"));
  EXPECT_EQ(s.GetFloat("key", 1.5f), 1.5f);
  EXPECT_EQ(s.GetString("key", "d"), "d");

  // Writing another type under the same key replaces the entry, so the 5 is gone and GetInt falls
  // back to -1.
  s.SetString("key", "five");
  EXPECT_EQ(s.GetInt("key", -1), -1);
  EXPECT_EQ(s.GetString("key", "d"), "five");
}

TYPED_TEST(PreferenceStoreContract, DeleteKeyRemovesOneAndDeleteAllRemovesEverything) {
  PreferenceStore& s = *this->store;
  s.SetInt("a", 1);
  s.SetFloat("b", 2.0f);
  s.SetString("c", "3");

  s.DeleteKey("a");
  s.DeleteKey("never-set");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("b"));
  EXPECT_TRUE(s.HasKey("c"));

  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_FALSE(s.HasKey("c"));
  s.SetInt("a", 4);  // still usable afterwards
  EXPECT_EQ(s.GetInt("a", 0), 4);
}

}  // namespace
