#pragma once
#include <nlohmann/json.hpp>

namespace sw {

/// The gallery's share: `count` (pictures asked for in this run), `pending` (asked for, the
/// saver's answer not in yet) and `last` (null before the first answer): `ok`, `spool`, `path`,
/// `shownPath`, `width`, `height`, `message` (the toast's text).
nlohmann::json ShareReport();

}  // namespace sw
