// Cost of the two writes the game makes on the main thread: one preference value (every change
// of a persisted scalar) and a whole collection record (every change of the collection).
#include "model/saves/custom_color.h"
#include "model/saves/position.h"
#include "model/saves/saves.h"
#include "platform/storage/memory_preference_store.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Together these make 200 × 40 = 8000 rings and 200 × 3 = 600 decorations per collection.
constexpr int SPOOLS = 200;
constexpr int RINGS = 40;
constexpr int DECORATIONS = 3;

// MakeCollection fills this by brace list, so the order of the fields must stay height, then
// color.
struct BenchRing {
  float height = 0;
  sw::CustomColor color;
  SW_RECORD_FIELDS(height, color)
};

struct BenchDecoration {
  std::string id;
  sw::Position position;
  SW_RECORD_FIELDS(id, position)
};

struct BenchSpool {
  int level = 0;
  std::vector<BenchRing> rings;
  std::vector<BenchDecoration> decorations;
  SW_RECORD_FIELDS(level, rings, decorations)
};

// Of these records, only the outermost one carries a RECORD_TYPE name; the others are embedded in
// it.
struct BenchCollection {
  static constexpr std::string_view RECORD_TYPE = "BenchCollection";
  std::vector<BenchSpool> spools;
  SW_RECORD_FIELDS(spools)
};

BenchCollection MakeCollection() {
  BenchCollection c;
  for (int s = 0; s < SPOOLS; ++s) {
    BenchSpool spool;
    spool.level = s;
    for (int r = 0; r < RINGS; ++r) {
      // t runs from 0 to 39/40 = 0.975, so heights climb from 0.8 to about 1.15 and differ from
      // ring to ring.
      float t = static_cast<float>(r) / RINGS;
      // Heights and colours that do not fit in a half float, like real painted rings.
      spool.rings.push_back({0.8f + 0.37f * t * t, sw::CustomColor(0.13f + 0.5f * t, 0.71f - 0.3f * t, 0.29f)});
    }
    // The id number is d + (s % 7): spool 0 gets 0 to 2, spool 6 gets 6 to 8, so nine ids repeat
    // across the collection.
    for (int d = 0; d < DECORATIONS; ++d)
      spool.decorations.push_back({"decoration_" + std::to_string(d + s % 7), sw::Position(0.31f * d, 1.7f, -0.43f)});
    c.spools.push_back(std::move(spool));
  }
  return c;
}

class BenchDir {
 public:
  // mkdtemp replaces the X's inside pattern itself, so the path is taken only after it succeeds;
  // on failure _path stays empty.
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spoolwright-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  // The error_code overload reports a failed removal through ec; an exception leaving a destructor
  // would end the process.
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The "Save: " lines would flood the report; formatting them still costs, printing does not.
void SilenceLog() {
  // The library may call a benchmark function several times while it picks an iteration count, and
  // several benchmarks call this; the logger is replaced once.
  static bool done = false;
  if (done) return;
  done = true;
  spdlog::set_default_logger(
      std::make_shared<spdlog::logger>("bench", std::make_shared<spdlog::sinks::null_sink_mt>()));
}

void BM_PreferenceSetInt(benchmark::State& state) {
  SilenceLog();
  BenchDir dir;
  // Declared after dir, so the store is destroyed before the directory is removed.
  auto store = sw::OpenPreferenceStore(dir.Path());
  std::int32_t value = 0;
  // Counting up means no write repeats the value already stored.
  for (auto _ : state) store->SetInt("soft_currency_key", ++value);
}
BENCHMARK(BM_PreferenceSetInt);

void BM_PreferenceGetInt(benchmark::State& state) {
  SilenceLog();
  BenchDir dir;
  auto store = sw::OpenPreferenceStore(dir.Path());
  // Stored first, so the timed read finds the key instead of falling back to the default 0.
  store->SetInt("soft_currency_key", 5);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("soft_currency_key", 0));
}
BENCHMARK(BM_PreferenceGetInt);

// Serialization alone, with no call to Saves, to set beside BM_SaveCollection.
void BM_SerializeCollection(benchmark::State& state) {
  const BenchCollection collection = MakeCollection();
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = sw::RecordSerializer::Serialize(collection);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["record_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SerializeCollection)->Unit(benchmark::kMillisecond);

void BM_SaveCollection(benchmark::State& state) {
  SilenceLog();
  BenchDir dir;
  sw::Paths paths;
  paths.SetDataDir(dir.Path());
  sw::MemoryPreferenceStore prefs;
  sw::Saves::Install(prefs, paths);
  const BenchCollection collection = MakeCollection();
  for (auto _ : state) sw::Saves::Save("storage_save_name", collection);
  state.counters["record_bytes"] =
      static_cast<double>(std::filesystem::file_size(dir.Path() / "storage_save_name.dat"));
  // Called while prefs and paths, which were given to Install, still exist; both die when the
  // function returns.
  sw::Saves::ResetForTests();
}
BENCHMARK(BM_SaveCollection)->Unit(benchmark::kMillisecond);

void BM_LoadCollection(benchmark::State& state) {
  SilenceLog();
  BenchDir dir;
  sw::Paths paths;
  paths.SetDataDir(dir.Path());
  sw::MemoryPreferenceStore prefs;
  sw::Saves::Install(prefs, paths);
  // Saved once outside the loop, so only loading is timed.
  sw::Saves::Save("storage_save_name", MakeCollection());
  for (auto _ : state) benchmark::DoNotOptimize(sw::Saves::Load<BenchCollection>("storage_save_name"));
  sw::Saves::ResetForTests();
}
BENCHMARK(BM_LoadCollection)->Unit(benchmark::kMillisecond);

}  // namespace
