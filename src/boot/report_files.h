#pragma once
// The harness's view of where this run reads the game's own files: the report's "files" section.
#include <nlohmann/json.hpp>

namespace sw {

nlohmann::json FilesReport();

}  // namespace sw
