// Reading a persisted recordset into a DataSet, all or nothing.
#include "common/recordset_xml.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

#include "common/dataset.h"
#include "common/recordset_xml_errors.h"
#include "common/recordset_xml_rows.h"
#include "common/recordset_xml_schema.h"

namespace marlo {
namespace {

using recordset_xml::fail;

// parse_doctype only so that a DOCTYPE shows up and can be refused; pugixml
// never expands entities either way.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

bool acceptableSize(std::size_t size, std::string* error) {
  if (size > kMaxRecordsetDocument)
    return fail(error, "the document is " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(kMaxRecordsetDocument) + " accepted");
  if (size == 0) return fail(error, "the document is empty");
  return true;
}

// The loader's own copy of the document, parsed in place (pugixml would
// otherwise copy it once more); it must outlive the parsed tree.
bool load(DataSet& target, char* document, std::size_t size, std::string* error) {
  if (!acceptableSize(size, error)) return false;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer_inplace(document, size, kParseOptions, pugi::encoding_auto);
  if (!parsed)
    return fail(error, std::string("not well-formed XML at byte ") + std::to_string(parsed.offset) + ": " +
                           parsed.description());
  for (pugi::xml_node n : doc.children())
    if (n.type() == pugi::node_doctype) return fail(error, "documents with a DOCTYPE are not accepted");
  const pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "xml") != 0)
    return fail(error, std::string("not a persisted recordset: the root element is <") + root.name() + ">");
  recordset_xml::Names names = recordset_xml::resolveNames(root);

  const pugi::xml_node schema = root.child(names.schema.c_str());
  if (!schema) return fail(error, "the document has no " + names.schema + " section");
  std::vector<recordset_xml::Column> columns;
  std::string rowName;
  if (!recordset_xml::readSchema(schema, names, columns, rowName, error)) return false;
  names.row += rowName;

  const pugi::xml_node data = root.child(names.data.c_str());
  if (!data) return fail(error, "the document has no " + names.data + " section");

  DataSet fresh;
  std::vector<FieldDef> defs;
  defs.reserve(columns.size());
  for (const recordset_xml::Column& c : columns) defs.push_back(c.def);
  if (!fresh.setFields(std::move(defs)) || !fresh.open()) return fail(error, "the columns were refused");
  if (!recordset_xml::readRows(data, columns, names, fresh, error)) return false;
  fresh.first();
  target.swapContent(fresh);
  return true;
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
  return guarded(error, "", [&] {
    if (!acceptableSize(document.size(), error)) return false;
    const auto copy = std::make_unique_for_overwrite<char[]>(document.size());
    std::memcpy(copy.get(), document.data(), document.size());
    return load(target, copy.get(), document.size(), error);
  });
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
    // Read straight into the buffer that is then parsed in place. A file
    // that shrank meanwhile is taken as far as it goes.
    const auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    in.read(bytes.get(), static_cast<std::streamsize>(size));
    if (in.bad()) return fail(error, "cannot read " + path);
    std::string why;
    if (!load(target, bytes.get(), static_cast<std::size_t>(in.gcount()), &why)) return fail(error, path + ": " + why);
    return true;
  });
}

}  // namespace marlo
