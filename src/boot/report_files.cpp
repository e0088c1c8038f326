/*
 * Reports the run's resource and generated folders as plain strings, together with their origin.
 */
#include "boot/report_files.h"

#include "boot/resource_folders.h"

namespace sw {

nlohmann::json FilesReport() {
  const ResourceFolders folders = ResourceFoldersOfThisRun();
  return {
      {"resources", folders.resources.string()}, {"generated", folders.generated.string()}, {"origin", folders.origin}};
}

}  // namespace sw
