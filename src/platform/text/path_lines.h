#pragma once
// A message that ends in a file's path, laid out in lines for a label: a player reads a path by its
// names, so a line may end only after a '/', never inside a name. A path too long for the label
// gives up the folders in its middle, and a name wider than a whole line its middle characters,
// to an ellipsis: the start of the path and the file's own name stay.
#include <string>
#include <string_view>

namespace sw {

class Font;

struct PathLinesLayout {
  /// Pixels per em, in the label's units, and the label's width in the same units.
  float fontSize = 64;
  float maxWidth = 0;
  /// Lines the label has room for, the lead's own among them (at least 2 for a lead and a path).
  int maxLines = 3;
};

/// The lead (trailing spaces dropped) and the path as lines joined by '\n', each line as full as
/// fits: the path goes on from the lead's line, and a line ends only after a '/' (or a space).
std::string LayOutPathLines(Font& font, const PathLinesLayout& layout, std::string_view lead, std::string_view path);

/// The text as wide as the width allows, its middle replaced by "…"; the text itself when it fits.
/// Never splits a UTF-8 sequence.
std::string ShortenMiddle(Font& font, float fontSize, float maxWidth, std::string_view text);

}  // namespace sw
