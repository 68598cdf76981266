/*
 * Text helpers for the seller pages: marker-bounded extraction, the settings' keyword list, and
 * the face value and quantity of an order. FaceValueOf scans back from the first "元" and leaves
 * the number's checks to ParseYuan, positive() and WireFen.
 */
#include "client/market/page_text.h"

#include <cctype>
#include <charconv>

#include "common/text.h"

namespace marlo {

std::string ExtractBetween(std::string_view start, std::string_view end, std::string_view page) {
  const size_t at = page.find(start);
  if (at == std::string_view::npos) return {};
  const std::string_view rest = page.substr(at + start.size());
  // An empty end takes the rest of the page, because finding an empty string would match at 0 and
  // extract nothing. A missing end gives npos, which also takes the rest.
  return std::string(rest.substr(0, end.empty() ? std::string_view::npos : rest.find(end)));
}

std::vector<std::string> SplitKeywords(std::string_view keywords) {
  std::vector<std::string> out;
  for (const std::string& k : SplitText(keywords, ";")) {
    std::string word = Trim(k);
    if (!word.empty()) out.push_back(std::move(word));
  }
  return out;
}

std::optional<Money> FaceValueOf(std::string_view title, const std::vector<std::string>& keywords) {
  bool matched = false;
  for (const std::string& k : keywords) {
    if (!k.empty() && title.find(k) != std::string_view::npos) {
      matched = true;
      break;
    }
  }
  if (!matched) return std::nullopt;
  const size_t yuan = title.find("元");
  if (yuan == std::string_view::npos || yuan == 0) return std::nullopt;
  size_t begin = yuan;
  while (begin > 0 && (std::isdigit(static_cast<unsigned char>(title[begin - 1])) || title[begin - 1] == '.')) --begin;
  const std::string_view run = title.substr(begin, yuan - begin);
  if (run.empty()) return std::nullopt;
  const std::optional<Money> value = ParseYuan(run);
  // A value whose fen do not fit a request is no face value either.
  if (!value || !value->positive() || !WireFen(*value)) return std::nullopt;
  return value;
}

std::optional<int> QuantityOf(std::string_view text) {
  const std::string t = Trim(text);
  int n = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The whole trimmed text must be consumed, so "3x" and "3 4" are refused. from_chars accepts no
  // leading "+", and "-2" parses but fails n <= 0.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || n <= 0) return std::nullopt;
  return n;
}

}  // namespace marlo
