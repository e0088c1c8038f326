#include "model/saves/saves.h"

#include "platform/core/log.h"
#include "platform/storage/damaged_file.h"
#include "platform/storage/memory_preference_store.h"

#include <memory>
#include <set>

namespace sw {

struct Saves::Values {
  // Members are initialised in declaration order, which is the order the values are created in.
#define SW_INIT(Type, Name, KEY, literal, defaultValue, ...) , Name(s, std::string(KEY), defaultValue, __VA_ARGS__)
  explicit Values(PreferenceStore& s) : store(s) SW_PERSISTED_VALUES(SW_INIT) {}
#undef SW_INIT

  PreferenceStore& store;
#define SW_MEMBER(Type, Name, ...) Type Name;
  SW_PERSISTED_VALUES(SW_MEMBER)
#undef SW_MEMBER
};

struct Saves::State {
  PreferenceStore* store = nullptr;
  Paths* paths = nullptr;
  std::unique_ptr<Values> values;
  // Save files that exist but could not be read this run: replacing them could destroy the
  // player's records over a passing fault, so they are left alone until the next run.
  std::set<std::string, std::less<>> heldBack;
  // Used only when nothing was installed, so a wiring mistake costs persistence, not a crash.
  std::unique_ptr<MemoryPreferenceStore> fallbackStore;
  std::unique_ptr<Paths> fallbackPaths;
};

Saves::State& Saves::Slots() {
  static State state;
  return state;
}

Saves::State& Saves::Ready() {
  State& s = Slots();
  if (!s.store || !s.paths) {
    Log::Error("Saves used before a preference store was installed; values last only for this run");
    s.fallbackStore = std::make_unique<MemoryPreferenceStore>();
    s.fallbackPaths = std::make_unique<Paths>();
    s.store = s.fallbackStore.get();
    s.paths = s.fallbackPaths.get();
  }
  if (!s.values) s.values = std::make_unique<Values>(*s.store);
  return s;
}

void Saves::Install(PreferenceStore& store, Paths& paths) {
  ResetForTests();
  State& s = Slots();
  s.store = &store;
  s.paths = &paths;
}

void Saves::ResetForTests() {
  State& s = Slots();
  s.values.reset();
  s.store = nullptr;
  s.paths = nullptr;
  s.fallbackStore.reset();
  s.fallbackPaths.reset();
  s.heldBack.clear();
}

#define SW_ACCESSOR(Type, Name, ...) \
  Type& Saves::Name() { return Ready().values->Name; }
SW_PERSISTED_VALUES(SW_ACCESSOR)
#undef SW_ACCESSOR

std::filesystem::path Saves::SavePath(std::string_view name, bool fromResources) {
  State& s = Ready();
  std::filesystem::path path;
  if (fromResources) {
    auto resource = s.paths->ResourcePath(name);
    if (!resource) throw RecordError("Not a plain resource name: \"" + std::string(name) + "\"");
    path = *resource;
  } else {
    if (!Paths::IsPlainName(name)) throw RecordError("Not a plain save name: \"" + std::string(name) + "\"");
    path = s.paths->DataDir() / (std::string(name) + std::string(SAVE_EXTENSION));
  }
  Log::Info("Save: {}", path.string());
  if (!fromResources && s.heldBack.count(name) != 0)
    throw RecordError("Not replacing " + path.string() + ": it could not be read this run and is kept as it is");
  return path;
}

namespace {

// Why a save file may not be followed: a link is read only when it stays within the data folder,
// so that a name in the folder cannot make the game read or keep holding something elsewhere.
std::string LinkOutOfFolder(const std::filesystem::path& file, const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(file, ec))) return {};
  const fs::path target = fs::weakly_canonical(file, ec);
  if (ec) return "a link that cannot be resolved";
  const fs::path folder = fs::weakly_canonical(dir, ec);
  if (ec || target.parent_path() != folder) return "a link out of the data folder";
  return {};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Saves::LoadBytes(std::string_view name) {
  State& s = Ready();
  if (!Paths::IsPlainName(name)) throw RecordError("Not a plain save name: \"" + std::string(name) + "\"");
  const std::filesystem::path& dir = s.paths->DataDir();
  const std::filesystem::path path = dir / (std::string(name) + std::string(SAVE_EXTENSION));
  Log::Info("Load: {}", path.string());
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
  try {
    if (std::string link = LinkOutOfFolder(path, dir); !link.empty())
      throw RecordError("Cannot read " + path.string() + ": " + link);
    return RecordSerializer::ReadBytes(path);
  } catch (const DamagedRecordError& e) {
    throw DamagedRecordError(SetAside(name, e.what()));
  } catch (const RecordError& e) {
    s.heldBack.emplace(name);
    Log::Error("{}; left it as it is, and records saved under that name last only for this run", e.what());
    throw;
  }
}

bool Saves::CanSave(std::string_view name) { return Ready().heldBack.count(name) == 0; }

std::string Saves::SetAside(std::string_view name, const std::string& why) {
  State& s = Ready();
  const std::filesystem::path path = s.paths->DataDir() / (std::string(name) + std::string(SAVE_EXTENSION));
  std::string moveWhy;
  if (auto aside = DamagedFile::MoveAside(path, moveWhy)) {
    Log::Error("Save file {} cannot be used ({}); moved it to {}", path.string(), why, aside->string());
    const std::string named = why.rfind(path.string(), 0) == 0 ? why : path.string() + ": " + why;
    return named + " (moved to " + aside->string() + ")";
  }
  // It stays where it is, so nothing may be saved over it.
  s.heldBack.emplace(name);
  Log::Error(
      "Save file {} cannot be used ({}) and cannot be moved aside ({}); records saved under that name last "
      "only for this run",
      path.string(), why, moveWhy);
  return why;
}

std::optional<std::vector<std::uint8_t>> Saves::ReadResource(std::string_view name) {
  return Ready().paths->ReadResource(name);
}

std::string Saves::ResourceLabel(std::string_view name) { return "resource \"" + std::string(name) + "\""; }

void Saves::DeleteAll() {
  namespace fs = std::filesystem;
  State& s = Ready();
  s.store->DeleteAll();

  // Gather first: removing entries while a directory is being read may skip some.
  const fs::path& dir = s.paths->DataDir();
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_directory(typeEc)) continue;
    if (s.store->UsesFile(it->path())) continue;
    files.push_back(it->path());
  }
  if (ec) Log::Error("Cannot list data directory {}: {}", dir.string(), ec.message());
  for (const auto& file : files) {
    std::error_code removeEc;
    fs::remove(file, removeEc);
    if (removeEc) Log::Error("Cannot delete {}: {}", file.string(), removeEc.message());
  }
}

}  // namespace sw
