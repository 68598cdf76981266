/*
 * Byte-level text helpers. Trim and SplitText treat bytes at or below ' ' as blank. AmountInWords
 * spells a fen amount digit by digit with a unit for each position, then rewrites the result
 * through an ordered list of replacements applied by ReplaceAll.
 */
#include "common/text.h"

#include <array>
#include <cstdint>
#include <utility>

namespace marlo {
namespace {

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Replaces every occurrence, left to right, without rescanning replaced text.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t start = 0;
  // Scanning resumes after each match: replacing "零零零" in "零零零零" gives "零零".
  for (size_t at; (at = s.find(from, start)) != std::string::npos; start = at + from.size())
    out.append(s, start, at - start).append(to);
  out.append(s, start, std::string::npos);
  s = std::move(out);
}

}  // namespace

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlankByte(text[begin])) ++begin;
  while (end > begin && IsBlankByte(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> SplitText(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> items;
  std::string_view rest = text;
  for (size_t at; !delimiter.empty() && (at = rest.find(delimiter)) != std::string_view::npos;) {
    // The blank test looks at all the remaining text, not at the item, so an empty item between
    // two delimiters is still added.
    if (!Trim(rest).empty()) items.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + delimiter.size());
  }
  if (!Trim(rest).empty()) items.emplace_back(rest);
  return items;
}

std::string AmountInWords(Money amount) {
  static constexpr std::array<std::string_view, 10> kDigits = {"零", "壹", "贰", "叁", "肆",
                                                               "伍", "陆", "柒", "捌", "玖"};
  // Units of the 15 digit positions, the highest first; the last digit is fen.
  static constexpr std::array<std::string_view, 15> kUnits = {
      "万", "仟", "佰", "拾", "亿", "仟", "佰", "拾", "万", "仟", "佰", "拾", "元", "角", "分"};
  // Order matters: the zero runs collapse before zeros merge into 亿/万/元.
  static constexpr std::pair<std::string_view, std::string_view> kCleanUps[] = {
      {"零仟", "零"}, {"零佰", "零"}, {"零拾", "零"}, {"零零零", "零"},
      {"零零", "零"}, {"零亿", "亿"}, {"零万", "万"}, {"零元", "元"},
      {"亿万", "亿"}, {"零角", "零"}, {"零分", "整"}, {"零整", "整"}};

  // Negating in unsigned arithmetic keeps the most negative amount from overflowing.
  const std::uint64_t fen = amount.fen() < 0 ? 0 - static_cast<std::uint64_t>(amount.fen())
                                             : static_cast<std::uint64_t>(amount.fen());
  // 10^15 fen is 10^13 yuan, the first amount that would need a 16th digit position.
  if (fen >= 1'000'000'000'000'000) return {};
  const std::string digits = std::to_string(fen);

  std::string words;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    words.append(kDigits[static_cast<size_t>(digits[i] - '0')]);
    // Digits are aligned to the right end of kUnits, so the last digit always takes 分: 105050 fen
    // has 6 digits and uses 仟 佰 拾 元 角 分.
    words.append(kUnits[kUnits.size() - n + i]);
  }
  // For 10^8 yuan, 壹亿零仟零佰零拾零万零仟零佰零拾零元零角零分 becomes 壹亿零零零零万零零零零元零角零分. It then becomes 壹亿零万零元零角零分,
  // then 壹亿万元零角零分, then 壹亿元零角零分, and finally 壹亿元整.
  for (const auto& [from, to] : kCleanUps) ReplaceAll(words, from, to);
  return words;
}

}  // namespace marlo
