#include "frontend/box_lines.h"

#include "frontend/hint_layout.h"

namespace {

constexpr std::u16string_view kClosing =
    u"。，、；：！？）》」』】〕〉〗〙〛”’…‥·．，：；！？％〃々ゝゞヽヾーぁぃぅぇぉっゃゅょァィゥェォッャュョ"
    u"｝］＞｠,.;:!?)]}%>";
constexpr std::u16string_view kOpening = u"（《「『【〔〈〖〘〚“‘＜［｛｟([{<";

bool Space(char16_t c) { return c == u' ' || c == u'\t'; }

// Chinese, Japanese and full-width forms: a line may break before and after each.
bool Wide(char16_t c) { return c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF) && !(c >= 0xE000 && c <= 0xF8FF); }

// The text split into pieces no break falls inside: a Latin word with the spaces after it, or
// one wide character; closing punctuation joins the piece before it, opening punctuation the
// piece after it.
std::vector<std::u16string> Pieces(std::u16string_view line) {
  std::vector<std::u16string> pieces;
  bool glued = false;  // the last piece ends in opening punctuation: the next joins it
  for (size_t i = 0; i < line.size();) {
    size_t end = i + 1;
    // A Latin word (characters beyond the basic plane among it, their surrogates kept together).
    if (!Wide(line[i]) && !Space(line[i]))
      while (end < line.size() && !Wide(line[end]) && !Space(line[end]) && !OpeningPunctuation(line[end])) ++end;
    while (end < line.size() && Space(line[end])) ++end;
    std::u16string piece(line.substr(i, end - i));
    if (!pieces.empty() && (glued || ClosingPunctuation(piece.front()) || Space(piece.front())))
      pieces.back() += piece;
    else
      pieces.push_back(std::move(piece));
    glued = OpeningPunctuation(pieces.back().back());
    i = end;
  }
  return pieces;
}

std::u16string Trimmed(std::u16string line) {
  while (!line.empty() && Space(line.back())) line.pop_back();
  return line;
}

// Characters a reader counts, punctuation aside: a pair of surrogates is one.
size_t Characters(std::u16string_view s) {
  size_t n = 0;
  for (char16_t c : s) n += !(c >= 0xDC00 && c <= 0xDFFF) && !ClosingPunctuation(c) && !OpeningPunctuation(c) && !Space(c);
  return n;
}

void Paragraph(std::u16string_view text, int maxWidth, const std::function<int(std::u16string_view)>& width,
               std::vector<std::u16string>& out) {
  std::vector<std::vector<std::u16string>> lines(1);
  std::u16string current;
  for (std::u16string& piece : Pieces(text)) {
    if (!current.empty() && width(Trimmed(current + piece)) > maxWidth) {
      lines.emplace_back();
      current.clear();
    }
    // A word wider than the box by itself is cut where the box ends.
    while (current.empty() && piece.size() > 1 && width(Trimmed(piece)) > maxWidth) {
      size_t fit = 1;
      while (fit + 1 < piece.size() && width(std::u16string_view(piece).substr(0, fit + 1)) <= maxWidth) ++fit;
      if (piece[fit - 1] >= 0xD800 && piece[fit - 1] <= 0xDBFF && fit > 1) --fit;
      lines.back().push_back(piece.substr(0, fit));
      lines.emplace_back();
      piece.erase(0, fit);
    }
    lines.back().push_back(piece);
    current += piece;
  }
  // One character alone on the last line (with its punctuation) takes the piece before it along,
  // where the two fit.
  if (lines.size() > 1 && lines.back().size() == 1 && Characters(lines.back().front()) <= 1 &&
      lines[lines.size() - 2].size() > 1 &&
      width(Trimmed(lines[lines.size() - 2].back() + lines.back().front())) <= maxWidth) {
    std::vector<std::u16string>& before = lines[lines.size() - 2];
    lines.back().insert(lines.back().begin(), before.back());
    before.pop_back();
  }
  for (const std::vector<std::u16string>& pieces : lines) {
    std::u16string line;
    for (const std::u16string& p : pieces) line += p;
    out.push_back(Trimmed(std::move(line)));
  }
}

}  // namespace

bool ClosingPunctuation(char16_t c) { return kClosing.find(c) != std::u16string_view::npos; }
bool OpeningPunctuation(char16_t c) { return kOpening.find(c) != std::u16string_view::npos; }

std::vector<std::u16string> BoxLines(std::u16string_view text, int maxWidth,
                                     const std::function<int(std::u16string_view)>& width) {
  std::vector<std::u16string> out;
  for (std::u16string_view line : HintLines(text)) Paragraph(line, maxWidth, width, out);
  return out;
}
