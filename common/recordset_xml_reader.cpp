// Reading a persisted recordset into a DataSet, all or nothing.
#include "common/recordset_xml.h"

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>
#include <vector>

#include "common/dataset.h"
#include "common/recordset_xml_errors.h"
#include "common/recordset_xml_rows.h"
#include "common/recordset_xml_schema.h"
#include "common/xml_scanner.h"

namespace marlo {
namespace {

using recordset_xml::fail;

// parse_doctype only so that a DOCTYPE shows up and can be refused; pugixml
// never expands entities either way. (The schema section and documents that
// are not UTF-8 go through pugixml.)
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

bool acceptableSize(std::size_t size, std::string* error) {
  if (size > kMaxRecordsetDocument)
    return fail(error, "the document is " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(kMaxRecordsetDocument) + " accepted");
  if (size == 0) return fail(error, "the document is empty");
  return true;
}

// ADO writes UTF-8. A document in UTF-16, UTF-32 or Latin-1 (as pugixml
// recognises them) is brought to UTF-8 through pugixml first.
bool NeedsTranscoding(std::string_view doc) {
  const auto byte = [&](std::size_t i) { return i < doc.size() ? static_cast<unsigned char>(doc[i]) : 1u; };
  if (byte(0) == 0 || byte(1) == 0 || byte(0) == 0xFE || byte(0) == 0xFF) return true;
  if (doc.substr(0, 5) != "<?xml") return false;
  std::string declaration(doc.substr(0, doc.find("?>")).substr(0, 200));
  for (char& c : declaration) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return declaration.find("latin1") != std::string::npos || declaration.find("8859-1") != std::string::npos;
}

bool ToUtf8(std::string_view doc, std::string& out, std::string* error) {
  pugi::xml_document parsed;
  const pugi::xml_parse_result r = parsed.load_buffer(doc.data(), doc.size(), kParseOptions, pugi::encoding_auto);
  if (!r) return recordset_xml::notWellFormed(error, static_cast<std::size_t>(r.offset), r.description());
  std::ostringstream text;
  parsed.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  out = std::move(text).str();
  return true;
}

// Reads the schema section (its whole text, tags included) through pugixml: it
// is small, and its columns are looked up by name and reference.
bool ReadSchemaText(std::string_view text, recordset_xml::Names& names, std::vector<recordset_xml::Column>& columns,
                    std::string* error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!r) return recordset_xml::notWellFormed(error, static_cast<std::size_t>(r.offset), r.description());
  std::string rowName;
  if (!recordset_xml::readSchema(doc.first_child(), names, columns, rowName, error)) return false;
  names.row += rowName;
  return true;
}

// Loads a document in UTF-8 straight from its text: the scanner walks the
// document element's children, the schema goes through pugixml, and the rows
// of the data section become cells as they are read, without a document tree
// in between.
class Loader {
 public:
  explicit Loader(std::string_view doc) : doc_(doc) {}

  bool load(DataSet& target, std::string* error) {
    // XML text holds no NUL (pugixml would stop reading at one).
    if (const std::size_t nul = doc_.find('\0'); nul != std::string_view::npos)
      return recordset_xml::notWellFormed(error, nul, "a NUL byte");
    XmlScanner scanner(doc_);
    if (!root(scanner, error)) return false;
    names_ = recordset_xml::resolveNames(scanner.attributes());
    if (scanner.selfClosing()) return fail(error, "the document has no " + names_.schema + " section");
    bool dataLater = false;
    while (true) {
      const XmlScanner::Token t = scanner.next();
      if (t == XmlScanner::Token::EndTag) break;  // the document element's
      if (t != XmlScanner::Token::StartTag) return scanFailed(scanner, t, error);
      const std::string_view name = scanner.name();
      if (!haveSchema_ && name == names_.schema) {
        const std::size_t from = scanner.tagOffset();
        if (!scanner.selfClosing() && !scanner.skipElement()) return scanFailed(scanner, XmlScanner::Token::Error, error);
        if (!schema(doc_.substr(from, scanner.position() - from), error)) return false;
      } else if (!haveData_ && name == names_.data) {
        haveData_ = true;
        // ADO writes the schema first; a document that does not is read twice.
        if (!haveSchema_) dataLater = true;
        if (haveSchema_ ? !rows(scanner, error) : !skip(scanner, error)) return false;
      } else if (!skip(scanner, error)) {
        return false;
      }
    }
    const XmlScanner::Token after = scanner.next();
    if (after != XmlScanner::Token::End) return scanFailed(scanner, after, error);
    if (!haveSchema_) return fail(error, "the document has no " + names_.schema + " section");
    if (!haveData_) return fail(error, "the document has no " + names_.data + " section");
    if (dataLater && !rowsAgain(error)) return false;
    fresh_.first();
    target.swapContent(fresh_);
    return true;
  }

 private:
  bool root(XmlScanner& scanner, std::string* error) {
    const XmlScanner::Token t = scanner.next();
    if (t == XmlScanner::Token::End) return recordset_xml::notWellFormed(error, doc_.size(), "no document element");
    if (t != XmlScanner::Token::StartTag) return scanFailed(scanner, t, error);
    if (scanner.name() != "xml")
      return fail(error, "not a persisted recordset: the root element is <" + std::string(scanner.name()) + ">");
    return true;
  }

  bool schema(std::string_view text, std::string* error) {
    if (!ReadSchemaText(text, names_, columns_, error)) return false;
    std::vector<FieldDef> defs;
    defs.reserve(columns_.size());
    for (const recordset_xml::Column& c : columns_) defs.push_back(c.def);
    if (!fresh_.setFields(std::move(defs)) || !fresh_.open()) return fail(error, "the columns were refused");
    haveSchema_ = true;
    return true;
  }

  bool rows(XmlScanner& scanner, std::string* error) {
    if (scanner.selfClosing()) return true;
    // At least as many rows as the section gives, counted before any cell exists.
    const std::string rowTag = "<" + names_.row;
    std::size_t bound = 0;
    for (std::size_t at = doc_.find(rowTag, scanner.position()); at != std::string_view::npos;
         at = doc_.find(rowTag, at + rowTag.size()))
      ++bound;
    return recordset_xml::readRows(scanner, bound, columns_, names_, fresh_, error);
  }

  // The data section of a document that gave it before its schema.
  bool rowsAgain(std::string* error) {
    XmlScanner scanner(doc_);
    if (!root(scanner, error)) return false;
    while (scanner.next() == XmlScanner::Token::StartTag) {
      if (scanner.name() == names_.data) return rows(scanner, error);
      if (!skip(scanner, error)) return false;
    }
    return fail(error, "the document has no " + names_.data + " section");
  }

  bool skip(XmlScanner& scanner, std::string* error) {
    if (scanner.selfClosing() || scanner.skipElement()) return true;
    return scanFailed(scanner, XmlScanner::Token::Error, error);
  }

  bool scanFailed(const XmlScanner& scanner, XmlScanner::Token t, std::string* error) {
    switch (t) {
      case XmlScanner::Token::Doctype:
        return fail(error, "documents with a DOCTYPE are not accepted");
      case XmlScanner::Token::Error:
        return recordset_xml::notWellFormed(error, scanner.errorOffset(), scanner.error());
      default:
        return recordset_xml::notWellFormed(error, scanner.tagOffset(), "markup where none belongs");
    }
  }

  std::string_view doc_;
  recordset_xml::Names names_;
  std::vector<recordset_xml::Column> columns_;
  DataSet fresh_;
  bool haveSchema_ = false;
  bool haveData_ = false;
};

bool load(DataSet& target, std::string_view document, std::string* error) {
  if (!acceptableSize(document.size(), error)) return false;
  if (NeedsTranscoding(document)) {
    std::string utf8;
    return ToUtf8(document, utf8, error) && Loader(utf8).load(target, error);
  }
  if (document.substr(0, 3) == "\xEF\xBB\xBF") document.remove_prefix(3);
  return Loader(document).load(target, error);
}

// Runs a load, turning whatever it throws into an error: loading never throws.
template <class Load>
bool guarded(std::string* error, const std::string& prefix, Load&& loadIt) {
  try {
    return loadIt();
  } catch (const std::bad_alloc&) {
    return fail(error, prefix + "out of memory reading the recordset");
  } catch (const std::exception& e) {
    return fail(error, prefix + "reading the recordset failed: " + e.what());
  } catch (...) {
    return fail(error, prefix + "reading the recordset failed");
  }
}

}  // namespace

unsigned RecordsetXmlParseOptions() { return kParseOptions; }

bool LoadRecordsetXml(DataSet& target, std::string_view document, std::string* error) {
  return guarded(error, "", [&] { return load(target, document, error); });
}

bool LoadRecordsetXmlFile(DataSet& target, const std::string& path, std::string* error) {
  return guarded(error, path + ": ", [&] {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fail(error, "cannot read " + path + ": " + ec.message());
    if (size > kMaxRecordsetDocument)
      return fail(error, path + " is " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(kMaxRecordsetDocument) + " accepted");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot open " + path + ": " + std::strerror(errno));
    // A file that shrank meanwhile is taken as far as it goes.
    const auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    in.read(bytes.get(), static_cast<std::streamsize>(size));
    if (in.bad()) return fail(error, "cannot read " + path);
    std::string why;
    if (!load(target, std::string_view(bytes.get(), static_cast<std::size_t>(in.gcount())), &why))
      return fail(error, path + ": " + why);
    return true;
  });
}

}  // namespace marlo
