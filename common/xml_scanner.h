// A forward-only reader of XML markup over a UTF-8 text it does not copy: it
// hands out one start or end tag at a time, with the start tag's attributes
// (entity references and whitespace in their values treated as pugixml
// treats them), and skips text, comments, processing instructions and CDATA
// sections. It checks that tags nest and are well formed; what the elements
// mean is the caller's. The recordset reader reads the rows of a data
// section with it, so that they are turned into cells without a document
// tree being built first.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace marlo {

struct XmlAttribute {
  std::string_view name;
  std::string_view value;  // decoded; valid until the next tag is read
};

class XmlScanner {
 public:
  enum class Token {
    StartTag,  // name(), attributes(), selfClosing()
    EndTag,    // name() (of the element it closes)
    Doctype,   // a <!DOCTYPE: left to the caller to refuse
    End,       // the end of the text, with every element closed
    Error,     // error(), errorOffset()
  };

  explicit XmlScanner(std::string_view text, std::size_t from = 0) : text_(text), pos_(from) {}

  Token next();
  // After a start tag that is not self-closing: reads on to its end tag.
  bool skipElement();

  std::string_view name() const { return name_; }
  bool selfClosing() const { return selfClosing_; }
  const std::vector<XmlAttribute>& attributes() const { return attributes_; }
  // Where the tag just read begins, and where the scanner stands now.
  std::size_t tagOffset() const { return tagOffset_; }
  std::size_t position() const { return pos_; }
  // How many elements are open.
  std::size_t depth() const { return open_.size(); }

  const std::string& error() const { return error_; }
  std::size_t errorOffset() const { return errorOffset_; }

 private:
  Token fail(std::size_t at, const char* why);
  Token startTag();
  Token endTag();
  bool skipPast(std::string_view end);
  std::string_view readName();
  void skipSpace();
  std::string_view decode(std::string_view raw);

  std::string_view text_;
  std::size_t pos_;
  std::size_t tagOffset_ = 0;
  std::string_view name_;
  bool selfClosing_ = false;
  std::vector<XmlAttribute> attributes_;
  // Decoded values that differ from their text; a deque, so that a value
  // keeps its place while more are added.
  std::deque<std::string> decoded_;
  std::size_t decodedUsed_ = 0;
  std::vector<std::string_view> open_;
  std::string error_;
  std::size_t errorOffset_ = 0;
};

}  // namespace marlo
