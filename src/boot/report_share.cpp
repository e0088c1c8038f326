/*
 * Copies the counters and the latest result that SpoolShare keeps into one JSON object, without
 * changing them.
 */
#include "boot/report_share.h"

#include "meta/spool_share.h"

namespace sw {

nlohmann::json ShareReport() {
  using nlohmann::json;
  json last = nullptr;
  // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
  if (const SpoolShareResult* r = SpoolShare::Last())
    last = {{"ok", r->ok},       {"spool", r->spool},   {"path", r->path},      {"shownPath", r->shownPath},
            {"width", r->width}, {"height", r->height}, {"message", r->message}};
  return {{"count", SpoolShare::Count()}, {"pending", SpoolShare::Pending()}, {"last", last}};
}

}  // namespace sw
