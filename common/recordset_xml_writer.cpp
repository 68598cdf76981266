// Writing a DataSet's visible rows as a persisted recordset.
#include "common/recordset_xml.h"

#include <charconv>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "common/dataset.h"
#include "common/recordset_xml_errors.h"
#include "common/recordset_xml_types.h"
#include "common/replace_file.h"

namespace marlo {
namespace {

using recordset_xml::defaultXmlType;
using recordset_xml::fail;
using recordset_xml::typeOfXml;

// True when n can serve as an attribute name: it is not empty and does not start with "xml" in any
// letter case. Its first byte is a letter, '_' or a byte of a multi-byte character, and digits,
// '-' and '.' are also allowed after that. ':' is refused, so no column name is taken as prefixed;
// "Amount.1" passes, "2nd" and "my col" do not.
bool isXmlName(std::string_view n) {
  if (n.empty() || (n.size() >= 3 && EqualsNoCase(n.substr(0, 3), "xml"))) return false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    const auto c = static_cast<unsigned char>(n[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!letter && !(i > 0 && other)) return false;
  }
  return true;
}

// Attribute names for the columns: the real name where XML allows it, else
// "c<number>" (rs:name then carries the real name).
std::vector<std::string> xmlNamesFor(const std::vector<FieldDef>& fields) {
  std::vector<std::string> out(fields.size());
  // Every valid real name is reserved before any name is generated, so a generated name never
  // takes one that a later column really has.
  std::unordered_set<std::string> used;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (isXmlName(fields[i].name)) used.insert(out[i] = fields[i].name);
  std::size_t next = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!out[i].empty()) continue;
    // The counter is shared by all columns and skips taken names: for columns "c1" and "my col",
    // the second tries c1, finds it used and gets c2.
    do {
      out[i].assign(1, 'c');
      out[i] += std::to_string(next++);
    } while (used.count(out[i]) != 0);
    used.insert(out[i]);
  }
  return out;
}

// Attribute text: markup characters and every control character as
// references, so values keep their tabs and line breaks; NUL cannot be said
// in XML at all and is dropped.
void appendEscaped(std::string& out, std::string_view text) {
  // run marks the first byte not yet copied; plain bytes are copied in one piece when an escape or
  // the end of the text is reached.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char* rep = nullptr;
    char buf[8];
    switch (c) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '\'': rep = "&apos;"; break;
      case '"': rep = "&quot;"; break;
      default:
        // Bytes from 0x20 up, including those of multi-byte characters, stay in the pending run. A
        // tab is written as "&#x9;" and a line feed as "&#xA;", which the scanner decodes back;
        // raw ones would be read as spaces.
        if (c >= 0x20) continue;
        if (c == 0) {
          rep = "";
        } else {
          // The longest result, "&#x1F;", needs 7 bytes with its terminator, within buf.
          std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(c));
          rep = buf;
        }
    }
    out.append(text.data() + run, i - run);
    out += rep;
    run = i + 1;
  }
  out.append(text.data() + run, text.size() - run);
}

void appendCell(std::string& out, const Value& v) {
  char buf[64];
  // Dispatches on the variant's alternative index; indexes not listed append nothing. to_chars
  // without a format gives the shortest text that reads back as the same double.
  switch (v.index()) {
    case 1: out.append(buf, std::to_chars(buf, buf + sizeof buf, std::get<std::int64_t>(v)).ptr); break;
    case 2: out.append(buf, std::to_chars(buf, buf + sizeof buf, std::get<double>(v)).ptr); break;  // shortest exact
    case 3: out += std::get<Currency>(v).toString(); break;
    case 4: out += std::get<bool>(v) ? "True" : "False"; break;
    case 5: appendEscaped(out, std::get<std::string>(v)); break;
    case 6: out += std::get<DateTime>(v).toIso(); break;
    default: break;
  }
}

// The s:datatype element as ADO writes it for the column's type. A type name
// kept from reading is written back when it still reads as the same type.
void appendDatatype(std::string& out, const FieldDef& f) {
  std::string type = f.xmlType;
  // A kept "number" needs its rs:dbtype to tell Currency from Float, so the check below reads the
  // name with the dbtype it would be written with.
  const char* dbType = f.type == FieldType::Currency && type == "number" ? "currency"
                       : f.type == FieldType::Float && type == "number" ? "numeric"
                                                                          : "";
  // A Currency column read as "i4" reads back as Integer, so it is written as "number" with
  // rs:dbtype 'currency'. A Float column kept as "number" gets 'numeric' and stays.
  if (type.empty() || typeOfXml(type, dbType) != f.type) {
    type = defaultXmlType(f.type);
    dbType = f.type == FieldType::Currency ? "currency" : "";
  }
  out += "\t\t\t<s:datatype dt:type='";
  appendEscaped(out, type);
  out += '\'';
  if (*dbType) out += std::string(" rs:dbtype='") + dbType + "'";
  switch (f.type) {
    case FieldType::Integer: {
      // Width and precision follow the kept type name; "int", "i4", "ui4" and any other name fall
      // to 4 bytes and 10 digits.
      const bool wide = type == "i8" || type == "ui8";
      const bool narrow = type == "i1" || type == "ui1";
      const bool small = type == "i2" || type == "ui2";
      out += wide ? " dt:maxLength='8' rs:precision='19'"
             : narrow ? " dt:maxLength='1' rs:precision='3'"
             : small ? " dt:maxLength='2' rs:precision='5'"
                     : " dt:maxLength='4' rs:precision='10'";
      out += " rs:fixedlength='true'";
      break;
    }
    case FieldType::Float:
      out += type == "r4" ? " dt:maxLength='4' rs:precision='7'" : " dt:maxLength='8' rs:precision='15'";
      out += " rs:fixedlength='true'";
      break;
    case FieldType::Currency: out += " dt:maxLength='8' rs:precision='19' rs:fixedlength='true'"; break;
    case FieldType::Boolean: out += " dt:maxLength='2' rs:fixedlength='true'"; break;
    case FieldType::Text:
      // A positive width is declared as it is; otherwise the column is written as long text of the
      // largest length.
      if (f.width > 0)
        out += " dt:maxLength='" + std::to_string(f.width) + "'";
      else
        out += " dt:maxLength='2147483647' rs:long='true'";
      break;
    case FieldType::DateTime: out += " dt:maxLength='16' rs:fixedlength='true'"; break;
  }
  out += "/>\n";
}

}  // namespace

std::string SaveRecordsetXml(const DataSet& source) {
  const auto& fields = source.fields();
  const auto names = xmlNamesFor(fields);
  std::string out;
  // Only an estimate, about 200 bytes per column and 16 per cell; the string grows past it as
  // needed.
  out.reserve(1024 + fields.size() * 200 + static_cast<std::size_t>(source.recordCount()) * fields.size() * 16);
  out +=
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
      "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
      "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
      "\txmlns:z='#RowsetSchema'>\n"
      "<s:Schema id='RowsetSchema'>\n"
      "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += "\t\t<s:AttributeType name='";
    out += names[i];
    out += '\'';
    // rs:name is written only when the attribute name was generated, and it then carries the
    // column's real name.
    if (names[i] != fields[i].name) {
      out += " rs:name='";
      appendEscaped(out, fields[i].name);
      out += '\'';
    }
    // Columns are numbered from 1 in field order, and every one is declared nullable, to match the
    // attributes rows leave out.
    out += " rs:number='" + std::to_string(i + 1) + "' rs:nullable='true' rs:writeunknown='true'>\n";
    appendDatatype(out, fields[i]);
    out += "\t\t</s:AttributeType>\n";
  }
  out +=
      "\t\t<s:extends type='rs:rowbase'/>\n"
      "\t</s:ElementType>\n"
      "</s:Schema>\n"
      "<rs:data>\n";
  // Each record becomes one z:row whose attributes use the same names as the schema's
  // AttributeType elements.
  for (int r = 0, n = source.recordCount(); r < n; ++r) {
    out += "\t<z:row";
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const Value& v = source.cell(r, static_cast<int>(f));
      if (IsNull(v)) continue;  // an absent attribute is NULL
      out += ' ';
      out += names[f];
      out += "='";
      appendCell(out, v);
      out += '\'';
    }
    out += "/>\n";
  }
  out += "</rs:data>\n</xml>\n";
  return out;
}

bool SaveRecordsetXmlFile(const DataSet& source, const std::string& path, std::string* error) {
  // Exceptions raised while the text is built or written become a false result with a message that
  // names the path.
  try {
    const std::string text = SaveRecordsetXml(source);
    std::string why;
    // why already begins with the path, since ReplaceFile reports "<path>: <reason>".
    if (!ReplaceFile(path, text, &why)) return fail(error, "cannot write " + why);
    return true;
  } catch (...) {
    return fail(error, "cannot write " + path);
  }
}


}  // namespace marlo
