/*
 * Tokenizes XML markup over a view it never copies. next scans to the following '<', skips
 * comments, processing instructions and CDATA, and hands tags to startTag and endTag. These keep
 * the stack of open element names that enforces nesting and a single document element. decode
 * returns attribute values as views into the text when nothing changes, and otherwise writes them
 * into string slots that are reused from each start tag. Every error goes through fail, which
 * records it and moves to the end of the text.
 */
#include "common/xml_scanner.h"

#include <cstdint>
#include <cstring>

namespace marlo {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Name characters as pugixml takes them: letters, '_', ':' and any byte of a
// multi-byte character; after the first also digits, '-' and '.'.
bool StartsName(char c) {
  // ':' counts as a name character, so a prefixed name such as "z:row" is read as one name.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}
bool InName(char c) { return StartsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Encodes in one to four bytes: 0x4E2D, for example, becomes E4 B8 AD.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// "&#65;", "&#x41;" or one of the five named references at the start of
// `rest`: appends what it stands for and returns its length, or 0 when it is
// none of them (it then stays as it is written, as pugixml leaves it).
std::size_t Reference(std::string_view rest, std::string& out) {
  static constexpr struct {
    std::string_view text;
    char c;
  } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
  for (const auto& n : kNamed) {
    if (rest.substr(0, n.text.size()) == n.text) {
      out += n.c;
      return n.text.size();
    }
  }
  // The shortest numeric reference, such as "&#9;", has four characters.
  if (rest.size() < 4 || rest[1] != '#') return 0;
  const bool hex = rest[2] == 'x';
  std::size_t i = hex ? 3 : 2;
  std::uint32_t code = 0;
  const std::size_t first = i;
  // At most eight digits are read, so the code cannot overflow 32 bits. For "&#x41;" the loop
  // reads 4 and 1, gives 0x41, and 6 is returned.
  for (; i < rest.size() && i < first + 8; ++i) {
    const char c = rest[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  // The reference is left as written when it has no digits, no ';' right after them, or a code
  // above U+10FFFF. A ninth digit also leaves it, because the loop stops before reaching the ';'.
  if (i == first || i >= rest.size() || rest[i] != ';' || code > 0x10FFFF) return 0;
  AppendUtf8(out, code);
  return i + 1;
}

}  // namespace

XmlScanner::Token XmlScanner::fail(std::size_t at, const char* why) {
  error_ = why;
  errorOffset_ = at;
  pos_ = text_.size();
  return Token::Error;
}

void XmlScanner::skipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
}

std::string_view XmlScanner::readName() {
  const std::size_t from = pos_;
  if (pos_ < text_.size() && StartsName(text_[pos_]))
    while (++pos_ < text_.size() && InName(text_[pos_])) {
    }
  return text_.substr(from, pos_ - from);
}

bool XmlScanner::skipPast(std::string_view end) {
  const std::size_t at = text_.find(end, pos_);
  if (at == std::string_view::npos) return false;
  pos_ = at + end.size();
  return true;
}

std::string_view XmlScanner::decode(std::string_view raw) {
  // Fast path: with no reference and no tab or line break, the value is the raw text itself and
  // nothing is copied.
  std::size_t i = 0;
  while (i < raw.size() && raw[i] != '&' && raw[i] != '\t' && raw[i] != '\n' && raw[i] != '\r') ++i;
  if (i == raw.size()) return raw;  // the usual case: the text is the value
  // Slots are reused from the start at each start tag, since decodedUsed_ is reset there. The
  // deque keeps earlier strings in place, so views into them stay valid while more are added.
  if (decodedUsed_ == decoded_.size()) decoded_.emplace_back();
  std::string& out = decoded_[decodedUsed_++];
  out.assign(raw.substr(0, i));
  while (i < raw.size()) {
    const char c = raw[i];
    if (c == '&') {
      const std::size_t n = Reference(raw.substr(i), out);
      if (n > 0) {
        i += n;
        continue;
      }
      out += c;
    } else if (c == '\r') {
      // Tab, LF and CR become spaces, and CR LF becomes one space. Characters produced by
      // references are not changed, which is how a written "&#xA;" keeps its line break.
      out += ' ';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;  // a line end is one space
    } else {
      out += c == '\t' || c == '\n' ? ' ' : c;
    }
    ++i;
  }
  return out;
}

XmlScanner::Token XmlScanner::next() {
  for (;;) {
    const std::size_t lt = text_.find('<', pos_);
    // Text outside the outermost element may only be white space.
    if (open_.empty()) {
      // This check runs only outside every element, before the document element or after it has
      // closed.
      for (std::size_t i = pos_; i < (lt == std::string_view::npos ? text_.size() : lt); ++i)
        if (!IsSpace(text_[i])) return fail(i, "text outside the document element");
    }
    if (lt == std::string_view::npos) {
      if (!open_.empty()) return fail(text_.size(), "the text ends inside an element");
      pos_ = text_.size();
      return Token::End;
    }
    pos_ = lt;
    tagOffset_ = lt;
    const std::string_view rest = text_.substr(lt);
    if (rest.substr(0, 4) == "<!--") {
      if (!skipPast("-->")) return fail(lt, "a comment is not closed");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      if (open_.empty()) return fail(lt, "a CDATA section outside the document element");
      if (!skipPast("]]>")) return fail(lt, "a CDATA section is not closed");
    } else if (rest.substr(0, 9) == "<!DOCTYPE") {
      // pos_ is left at the '<', so the caller decides what to do; calling next again returns
      // Doctype again.
      return Token::Doctype;
    } else if (rest.substr(0, 2) == "<!") {
      return fail(lt, "unknown markup");
    } else if (rest.substr(0, 2) == "<?") {
      if (!skipPast("?>")) return fail(lt, "a processing instruction is not closed");
    } else if (rest.substr(0, 2) == "</") {
      return endTag();
    } else {
      return startTag();
    }
  }
}

XmlScanner::Token XmlScanner::endTag() {
  pos_ += 2;
  const std::string_view name = readName();
  skipSpace();
  if (name.empty() || pos_ >= text_.size() || text_[pos_] != '>') return fail(tagOffset_, "an end tag is not closed");
  ++pos_;
  // The name must equal, byte for byte, the name of the innermost open element.
  if (open_.empty() || open_.back() != name) return fail(tagOffset_, "an end tag does not match its start tag");
  open_.pop_back();
  name_ = name;
  return Token::EndTag;
}

XmlScanner::Token XmlScanner::startTag() {
  // With no element open, a name already read means the document element has been read and closed.
  if (open_.empty() && pos_ > 0 && !name_.empty()) return fail(pos_, "a second document element");
  ++pos_;
  name_ = readName();
  if (name_.empty()) return fail(tagOffset_, "a start tag without a name");
  attributes_.clear();
  decodedUsed_ = 0;
  for (;;) {
    // before catches an attribute that starts right after the previous value's quote, as in <a
    // x='1'y='2'>.
    const std::size_t before = pos_;
    skipSpace();
    if (pos_ >= text_.size()) return fail(tagOffset_, "a start tag is not closed");
    const char c = text_[pos_];
    if (c == '>') {
      ++pos_;
      selfClosing_ = false;
      // Only tags with content are pushed, so a self-closing tag yields no EndTag.
      open_.push_back(name_);
      return Token::StartTag;
    }
    if (c == '/') {
      if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '>') return fail(pos_, "a '/' in a start tag");
      pos_ += 2;
      selfClosing_ = true;
      return Token::StartTag;
    }
    if (pos_ == before) return fail(pos_, "attributes not separated by white space");
    const std::size_t nameAt = pos_;
    const std::string_view name = readName();
    if (name.empty()) return fail(nameAt, "an attribute without a name");
    skipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '=') return fail(nameAt, "an attribute without a value");
    ++pos_;
    skipSpace();
    if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
      return fail(nameAt, "an attribute value without quotes");
    const char quote = text_[pos_++];
    const std::size_t close = text_.find(quote, pos_);
    if (close == std::string_view::npos) return fail(nameAt, "an attribute value is not closed");
    const std::string_view raw = text_.substr(pos_, close - pos_);
    attributes_.push_back({name, decode(raw)});
    pos_ = close + 1;
  }
}

bool XmlScanner::skipElement() {
  // depth counts the element just started, which must be on open_ (a self-closing one is not
  // there). The loop ends when that element's end tag pops it: after <a>, reading <b/> and then
  // </a> leaves 0 open and stops.
  const std::size_t depth = open_.size();
  while (open_.size() >= depth) {
    switch (next()) {
      case Token::StartTag:
      case Token::EndTag:
        break;
      case Token::Doctype:
        // A DOCTYPE inside an element is refused here rather than handed back to the caller.
        fail(tagOffset_, "a DOCTYPE inside an element");
        return false;
      case Token::End:
      case Token::Error:
        return false;
    }
  }
  return true;
}

}  // namespace marlo
