#include "platform/text/path_lines.h"

#include "platform/text/text_layout.h"

#include <algorithm>
#include <vector>

namespace sw {

namespace {

constexpr std::string_view ELLIPSIS = "\u2026";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// Byte offsets where a codepoint starts, and the text's end.
std::vector<std::size_t> Boundaries(std::string_view text) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsContinuation(text[i])) at.push_back(i);
  at.push_back(text.size());
  return at;
}

/// The path's pieces, each name with the '/' after it: "~/", "Pictures/", "level_2.png".
std::vector<std::string> Pieces(std::string_view path) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash + 1;
    pieces.emplace_back(path.substr(start, end - start));
    start = end;
  }
  return pieces;
}

class Measure {
 public:
  Measure(Font& font, const PathLinesLayout& layout) : font_(font), layout_(layout) {}
  bool Fits(std::string_view text) const {
    return TextLayout::PreferredSize(font_, text, layout_.fontSize).x <= layout_.maxWidth;
  }
  std::string Shorten(std::string_view text) const {
    return ShortenMiddle(font_, layout_.fontSize, layout_.maxWidth, text);
  }

 private:
  Font& font_;
  const PathLinesLayout& layout_;
};

/// The piece's words, each with the space after it: a piece with spaces in it ("your downloads
/// (level_2.png)") may also end a line at one of them.
std::vector<std::string> Words(const std::string& piece) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < piece.size()) {
    const std::size_t space = piece.find(' ', start);
    const std::size_t end = space == std::string::npos ? piece.size() : space + 1;
    words.push_back(piece.substr(start, end - start));
    start = end;
  }
  return words;
}

/// Pieces packed into lines, a new line only between pieces; a piece wider than a line on its own
/// goes word by word, and a word wider than a line is shortened in the middle to fit one.
std::vector<std::string> Pack(const Measure& measure, const std::vector<std::string>& pieces) {
  std::vector<std::string> lines;
  auto add = [&](const std::string& part) {
    if (!lines.empty() && measure.Fits(lines.back() + part)) {
      lines.back() += part;
      return;
    }
    lines.push_back(measure.Fits(part) ? part : measure.Shorten(part));
  };
  for (const std::string& piece : pieces) {
    if (measure.Fits(piece) || (!lines.empty() && measure.Fits(lines.back() + piece))) {
      add(piece);
      continue;
    }
    for (const std::string& word : Words(piece)) add(word);
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

std::string ShortenMiddle(Font& font, float fontSize, float maxWidth, std::string_view text) {
  auto fits = [&](std::string_view t) { return TextLayout::PreferredSize(font, t, fontSize).x <= maxWidth; };
  if (fits(text)) return std::string(text);
  const std::vector<std::size_t> at = Boundaries(text);
  const int count = static_cast<int>(at.size()) - 1;
  // The most codepoints kept, split evenly with the end's half the larger (a name's extension is
  // at its end); fewer until it fits. Short texts: a handful of tries.
  for (int kept = count - 1; kept > 0; --kept) {
    const int tail = (kept + 1) / 2, head = kept - tail;
    std::string candidate(text.substr(0, at[head]));
    candidate += ELLIPSIS;
    candidate += text.substr(at[count - tail]);
    if (fits(candidate)) return candidate;
  }
  return std::string(ELLIPSIS);
}

std::string LayOutPathLines(Font& font, const PathLinesLayout& layout, std::string_view lead, std::string_view path) {
  while (!lead.empty() && lead.back() == ' ') lead.remove_suffix(1);
  const Measure measure(font, layout);
  std::string oneLine(lead);
  if (!oneLine.empty() && !path.empty()) oneLine += ' ';
  oneLine += path;
  if (measure.Fits(oneLine) || path.empty()) return oneLine;

  const std::vector<std::string> pieces = Pieces(path);
  const std::size_t n = pieces.size();
  const std::string gap = std::string(ELLIPSIS) + "/";
  // Fewer folders until it fits: the ones after the path's root go first, so the root and the
  // folders nearest the file stay ("~/…/Spoolwright/level_2.png"); then the root; at last the
  // name alone.
  std::vector<std::vector<std::string>> tries{pieces};
  for (std::size_t dropped = 1; n >= 2 && dropped <= n - 2; ++dropped) {
    std::vector<std::string> t{pieces.front(), gap};
    t.insert(t.end(), pieces.begin() + static_cast<std::ptrdiff_t>(1 + dropped), pieces.end());
    tries.push_back(std::move(t));
  }
  if (n >= 2) tries.push_back({gap, pieces.back()});
  tries.push_back({pieces.back()});
  // The lead is the first piece of every try: the path goes on from its line.
  const std::string leadPiece = lead.empty() ? std::string() : std::string(lead) + " ";
  std::vector<std::string> lines;
  for (std::vector<std::string>& t : tries) {
    if (!leadPiece.empty()) t.insert(t.begin(), leadPiece);
    lines = Pack(measure, t);
    if (static_cast<int>(lines.size()) <= std::max(1, layout.maxLines)) break;
  }
  // A line's trailing space is no part of what it shows.
  for (std::string& line : lines)
    while (!line.empty() && line.back() == ' ') line.pop_back();
  return Join(lines);
}

}  // namespace sw
