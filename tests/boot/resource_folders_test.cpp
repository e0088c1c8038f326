#include "boot/resource_folders.h"
#include "platform/storage/scoped_env.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sw;
namespace fs = std::filesystem;

namespace {

// Where the binary sits and what is around it, relative to a scratch root.
enum class Around { InstalledLayout, ShareWithoutTuning, Nothing };

struct FoldersCase {
  const char* name;
  Around around;
  const char* assetsEnv;     // SPOOLWRIGHT_ASSETS, or null
  const char* generatedEnv;  // SPOOLWRIGHT_GENERATED_ASSETS, or null
  bool noExecutable;         // the platform could not name the binary
  const char* origin;
  // "<share>" is the installed resources folder under the scratch root, "<tree>" and "<built>" the
  // source and generated folders the binary was built with.
  const char* resources;
  const char* generated;
};

class ResourceFoldersFind : public ::testing::TestWithParam<FoldersCase> {};

fs::path Expand(const std::string& s, const fs::path& share) {
  if (s == "<share>") return share;
  if (s == "<tree>") return SPOOLWRIGHT_ASSETS_DIR;
  if (s == "<built>") return SPOOLWRIGHT_GENERATED_ASSETS_DIR;
  return s;
}

TEST_P(ResourceFoldersFind, PicksTheFirstThatApplies) {
  const FoldersCase& c = GetParam();
  test::TempDir root;
  fs::create_directories(root / "usr" / "bin");
  const fs::path binary = root / "usr" / "bin" / "spoolwright";
  std::ofstream(binary) << "";
  const fs::path share = (root / "usr" / "bin" / InstalledResourcesRelative()).lexically_normal();
  if (c.around == Around::InstalledLayout) fs::create_directories(share / "data");
  if (c.around == Around::ShareWithoutTuning) fs::create_directories(share / "fonts");
  test::ScopedEnv assets("SPOOLWRIGHT_ASSETS", c.assetsEnv);
  test::ScopedEnv generated("SPOOLWRIGHT_GENERATED_ASSETS", c.generatedEnv);

  const ResourceFolders found = FindResourceFolders(c.noExecutable ? fs::path() : binary);
  EXPECT_EQ(found.origin, c.origin);
  EXPECT_EQ(found.resources, Expand(c.resources, share));
  EXPECT_EQ(found.generated, Expand(c.generated, share));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceFoldersFind,
    ::testing::Values(
        FoldersCase{"Installed", Around::InstalledLayout, nullptr, nullptr, false, "installed", "<share>", "<share>"},
        FoldersCase{"InstalledEmptyEnvIgnored", Around::InstalledLayout, "", "", false, "installed", "<share>",
                    "<share>"},
        FoldersCase{"InstalledGeneratedOverridden", Around::InstalledLayout, nullptr, "/srv/built", false, "installed",
                    "<share>", "/srv/built"},
        FoldersCase{"EnvironmentBeatsInstall", Around::InstalledLayout, "/srv/assets", nullptr, false, "environment",
                    "/srv/assets", "<built>"},
        FoldersCase{"EnvironmentBoth", Around::Nothing, "/srv/assets", "/srv/built", false, "environment",
                    "/srv/assets", "/srv/built"},
        FoldersCase{"ShareWithoutTuningIsNoInstall", Around::ShareWithoutTuning, nullptr, nullptr, false, "build",
                    "<tree>", "<built>"},
        FoldersCase{"BuildTree", Around::Nothing, nullptr, nullptr, false, "build", "<tree>", "<built>"},
        FoldersCase{"NoExecutable", Around::InstalledLayout, nullptr, nullptr, true, "build", "<tree>", "<built>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceFolders, InstalledFolderIsRelativeToTheBinary) {
  // An absolute folder would tie the install to one prefix and break DESTDIR and relocated installs.
  EXPECT_TRUE(InstalledResourcesRelative().is_relative());
  EXPECT_EQ(InstalledResourcesRelative().filename(), "spoolwright");
}

}  // namespace
