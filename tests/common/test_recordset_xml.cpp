/*
 * Checks the reader and writer of the XML rowset format for DataSet. The schema section becomes
 * the field list, each row element becomes a record, and saving writes what the set currently
 * shows. Loading is exercised on documents from another producer, on namespaces bound to other
 * prefixes, on the template shipped with the program, and on malformed or hostile input. Refused
 * input must give a short message naming the cause and leave the target set unchanged, including
 * its sort, filter and current record.
 */
#include "common/recordset_xml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/dataset.h"

namespace marlo {
namespace {

// These namespace URIs identify the format. The reader resolves elements by URI, so these prefixes
// are only the usual ones.
const char* const kHead =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
    "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
    "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>";

// A document with the given column definitions and data section content.
std::string doc(const std::string& columns, const std::string& rows) {
  // Columns go inside the row ElementType and rows inside rs:data, so each test supplies only
  // those two parts.
  return std::string(kHead) + "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>" + columns +
         "<s:extends type='rs:rowbase'/></s:ElementType></s:Schema><rs:data>" + rows + "</rs:data></xml>";
}

std::string column(const std::string& name, const std::string& type) {
  // Gives a column with only a name and a dt:type; width and other metadata stay absent.
  return "<s:AttributeType name='" + name + "'><s:datatype dt:type='" + type + "'/></s:AttributeType>";
}

std::string readFile(const std::string& path) {
  // Binary mode keeps the bytes exactly as on disk, since the template is compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares the schema and every cell; the displayed texts are printed only to explain a mismatch.
void expectSameContent(const DataSet& a, const DataSet& b) {
  ASSERT_EQ(a.fieldCount(), b.fieldCount());
  for (int f = 0; f < a.fieldCount(); ++f) {
    EXPECT_EQ(a.fields()[f].name, b.fields()[f].name);
    EXPECT_EQ(a.fields()[f].type, b.fields()[f].type) << a.fields()[f].name;
    EXPECT_EQ(a.fields()[f].width, b.fields()[f].width) << a.fields()[f].name;
  }
  ASSERT_EQ(a.recordCount(), b.recordCount());
  for (int r = 0; r < a.recordCount(); ++r)
    for (int f = 0; f < a.fieldCount(); ++f)
      EXPECT_TRUE(a.cell(r, f) == b.cell(r, f)) << "row " << r << " field " << a.fields()[f].name << ": '"
                                                 << a.displayText(r, f) << "' vs '" << b.displayText(r, f) << "'";
}

TEST(RecordsetXml, RoundTripKeepsEveryValue) {
  DataSet ds;
  // The columns cover each field type, a name with a space, a non-ASCII name and two explicit XML
  // types that must survive the round trip.
  ASSERT_TRUE(ds.setFields({{"Last Name", FieldType::Text, 51, {}},
                            {"金额", FieldType::Currency, 0, {}},
                            {"c1", FieldType::Integer, 0, "i8"},
                            {"xmlRate", FieldType::Float, 0, {}},
                            {"Ok", FieldType::Boolean, 0, {}},
                            {"JFRQ", FieldType::DateTime, 0, {}},
                            {"Memo", FieldType::Text, 0, "bin.hex"}}));
  ASSERT_TRUE(ds.open());
  ASSERT_TRUE(ds.appendRow(std::vector<Value>(7)));  // all NULL
  // Text with markup characters, quotes, tab, newline, carriage return and a control byte
  // exercises the writer's escaping. The integer and float extremes, 0.1 and a 250 ms time must
  // come back exactly.
  ASSERT_TRUE(ds.appendRow({std::string("张三 <&> \"q\" 'a'\n\tb\r\x01 end"), Currency{-500001}, INT64_MIN, 0.1, false,
                            *DateTime::fromParts(2024, 5, 1, 23, 59, 59, 250), std::string("  spaced  ")}));
  ASSERT_TRUE(ds.appendRow({std::string(), Currency{INT64_MAX}, INT64_MAX, -1e300, true,
                            *DateTime::fromParts(1, 1, 1), std::string("0A1B")}));

  const std::string saved = SaveRecordsetXml(ds);
  // A name with a space is written with rs:name, while the non-ASCII name is kept as the element
  // name itself.
  EXPECT_NE(saved.find("rs:name='Last Name'"), std::string::npos);
  EXPECT_NE(saved.find("name='金额'"), std::string::npos);
  EXPECT_NE(saved.find("dt:type='i8'"), std::string::npos);

  DataSet back;
  std::string error;
  ASSERT_TRUE(LoadRecordsetXml(back, saved, &error)) << error;
  expectSameContent(ds, back);
  // A NULL cell is written by leaving its attribute out, and empty text must stay distinct from
  // NULL.
  EXPECT_TRUE(back.isNull(0));                       // absent attribute
  EXPECT_FALSE(IsNull(back.cell(2, 0)));             // empty text is not NULL
  EXPECT_EQ(back.fields()[6].xmlType, "bin.hex");
  // Saving the loaded set reproduces the first output exactly, so the writer's output depends only
  // on content.
  EXPECT_EQ(SaveRecordsetXml(back), saved);

  // Only what the filter shows is saved.
  ASSERT_TRUE(ds.setFilter("Ok=True"));
  // Only the third row has Ok true; the NULL row and the false row are left out.
  ASSERT_TRUE(LoadRecordsetXml(back, SaveRecordsetXml(ds), &error)) << error;
  EXPECT_EQ(back.recordCount(), 1);
}

// Written the way ADO writes (double quotes, extra metadata, pending changes).
TEST(RecordsetXml, ReadsAnAdoDocumentWithAliasesAndPendingChanges) {
  // Covers dt:type on the AttributeType itself, rs:name as the field name, and an s:attribute
  // reference to a type declared outside the ElementType. It also covers unknown metadata and row
  // attributes, and the update, insert and delete sections.
  const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<xml xmlns:s="uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"
     xmlns:dt="uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"
     xmlns:rs="urn:schemas-microsoft-com:rowset" xmlns:z="#RowsetSchema">
  <s:Schema id="RowsetSchema">
    <s:ElementType name="row" content="eltOnly" rs:updatable="true">
      <s:AttributeType name="MainID" rs:number="1" rs:basetable="tJF" rs:basecolumn="MainID" rs:keycolumn="true">
        <s:datatype dt:type="int" dt:maxLength="4" rs:precision="10" rs:fixedlength="true" rs:maybenull="false"/>
      </s:AttributeType>
      <s:AttributeType name="c1" rs:name="Tel Num" rs:number="2" rs:nullable="true" rs:write="true">
        <s:datatype dt:type="string" rs:dbtype="str" dt:maxLength="51"/>
      </s:AttributeType>
      <s:AttributeType name="JFJE" rs:number="3" rs:nullable="true">
        <s:datatype dt:type="number" rs:dbtype="currency" dt:maxLength="8" rs:precision="19" rs:fixedlength="true"/>
      </s:AttributeType>
      <s:AttributeType name="Rate"><s:datatype dt:type="r8" dt:maxLength="8"/></s:AttributeType>
      <s:AttributeType name="Ok"><s:datatype dt:type="boolean" dt:maxLength="2"/></s:AttributeType>
      <s:AttributeType name="JFRQ">
        <s:datatype dt:type="dateTime" rs:dbtype="timestamp" dt:maxLength="16" rs:scale="3" rs:precision="23"/>
      </s:AttributeType>
      <s:AttributeType name="Day" dt:type="date"/>
      <s:AttributeType name="Small"><s:datatype dt:type="ui1"/></s:AttributeType>
      <s:AttributeType name="Memo"><s:datatype dt:type="string" dt:maxLength="2147483647" rs:long="true"/></s:AttributeType>
      <s:attribute type="Note"/>
      <s:extends type="rs:rowbase"/>
    </s:ElementType>
    <s:AttributeType name="Note"/>
  </s:Schema>
  <rs:data>
    <z:row MainID="1" c1="13800000001" JFJE="-50" Rate="0.5" Ok="True" JFRQ="2024-05-01T10:00:00"
           Day="2024-05-01" Small="255" Memo="line1&#xA;line2" Note="n" NotAColumn="ignored"/>
    <z:row MainID="2" JFJE="12.3456" Ok="0" JFRQ="2024-05-01T10:00:00.250"/>
    <rs:update>
      <rs:original><z:row MainID="3" c1="old" JFJE="1" Ok="False"/></rs:original>
      <z:row c1="新号码"/>
    </rs:update>
    <rs:insert>
      <z:row MainID="4" c1="inserted" Ok="true"/>
      <z:row MainID="5"/>
    </rs:insert>
    <rs:delete>
      <z:row MainID="9" c1="deleted"/>
    </rs:delete>
  </rs:data>
</xml>
)";
  DataSet ds;
  std::string error;
  ASSERT_TRUE(LoadRecordsetXml(ds, text, &error)) << error;

  // Note comes only from the reference and has no datatype, so it becomes Text.
  const std::vector<std::pair<const char*, FieldType>> expected = {
      {"MainID", FieldType::Integer}, {"Tel Num", FieldType::Text},  {"JFJE", FieldType::Currency},
      {"Rate", FieldType::Float},     {"Ok", FieldType::Boolean},    {"JFRQ", FieldType::DateTime},
      {"Day", FieldType::DateTime},   {"Small", FieldType::Integer}, {"Memo", FieldType::Text},
      {"Note", FieldType::Text}};
  ASSERT_EQ(ds.fieldCount(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ds.fields()[i].name, expected[i].first);
    EXPECT_EQ(ds.fields()[i].type, expected[i].second) << expected[i].first;
  }
  // dt:maxLength sets the width. The Memo column, marked rs:long, gets width 0 despite its
  // maxLength.
  EXPECT_EQ(ds.fields()[1].width, 51);
  EXPECT_EQ(ds.fields()[8].width, 0);

  // Two plain rows, one update and two inserts make five records. The deleted row is not loaded,
  // as the locate at the end confirms.
  ASSERT_EQ(ds.recordCount(), 5);
  EXPECT_EQ(ds.recNo(), 0);
  // Field lookup by name ignores case.
  EXPECT_EQ(ds.asString("tel num"), "13800000001");
  EXPECT_EQ(ds.asString("JFJE"), "-50");
  EXPECT_TRUE(ds.asBool("Ok"));
  EXPECT_EQ(ds.asString("JFRQ"), "2024-05-01 10:00:00");
  EXPECT_EQ(ds.asString("Day"), "2024-05-01 00:00:00");
  EXPECT_EQ(ds.asInt("Small"), 255);
  EXPECT_EQ(ds.asString("Memo"), "line1\nline2");
  EXPECT_EQ(ds.asString("Note"), "n");
  ds.next();
  // 12.3456 keeps four decimals, giving 123456 units.
  EXPECT_EQ(ds.asCurrency("JFJE").units, 123456);
  EXPECT_FALSE(ds.asBool("Ok"));
  EXPECT_TRUE(ds.isNull("Tel Num"));
  EXPECT_EQ(ds.asDateTime("JFRQ").toIso(), "2024-05-01T10:00:00.250");
  ds.next();  // the update: original values with the changed column over them
  EXPECT_EQ(ds.asInt("MainID"), 3);
  EXPECT_EQ(ds.asString("Tel Num"), "新号码");
  EXPECT_EQ(ds.asString("JFJE"), "1");
  ds.next();
  EXPECT_EQ(ds.asString("Tel Num"), "inserted");
  // MainID 9 appears only in rs:delete.
  EXPECT_FALSE(ds.locate("MainID", 9));
}

TEST(RecordsetXml, NamespacesAreResolvedByTheirUris) {
  // The prefixes differ from kHead, and the schema names the row element rec. Rows are matched by
  // namespace URI and that name. z:row, whose prefix is not declared here, is therefore not a row.
  const std::string text =
      "<xml xmlns:a='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:b='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
      "xmlns:c='urn:schemas-microsoft-com:rowset' xmlns:r='#RowsetSchema'>"
      "<a:Schema><a:ElementType name='rec'><a:AttributeType name='N'><a:datatype b:type='i4'/></a:AttributeType>"
      "</a:ElementType></a:Schema><c:data><r:rec N='7'/><z:row N='8'/></c:data></xml>";
  DataSet ds;
  std::string error;
  ASSERT_TRUE(LoadRecordsetXml(ds, text, &error)) << error;
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.asInt("N"), 7);
}

TEST(RecordsetXml, TheEmptyPaymentListTemplate) {
  // The copy in the source tree is compared with the writer's output for the copy loaded from the
  // binary directory, so both copies and the writer must agree byte for byte.
  const std::string source = readFile(std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml");
  DataSet ds;
  std::string error;
  // The program loads the copy beside its binaries.
  ASSERT_TRUE(LoadRecordsetXmlFile(ds, std::string(MARLO_BINARY_DIR) + "/bin/DRJF.xml", &error)) << error;
  const std::vector<std::pair<const char*, FieldType>> expected = {
      {"AddTelNum", FieldType::Text},   {"JFJE", FieldType::Currency},     {"SXF", FieldType::Currency},
      {"ZHYE", FieldType::Currency},    {"CusName", FieldType::Text},      {"CusTelYE", FieldType::Currency},
      {"JFRQ", FieldType::DateTime},    {"Type", FieldType::Integer},      {"TypeName", FieldType::Text},
      {"TrjnType", FieldType::Integer}, {"tYYS_MainID", FieldType::Integer}, {"MainID", FieldType::Integer}};
  ASSERT_EQ(ds.fieldCount(), 12);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ds.fields()[i].name, expected[i].first);
    EXPECT_EQ(ds.fields()[i].type, expected[i].second) << expected[i].first;
    // Text columns carry width 51 and all others 0.
    EXPECT_EQ(ds.fields()[i].width, expected[i].second == FieldType::Text ? 51 : 0);
  }
  EXPECT_EQ(ds.recordCount(), 0);
  EXPECT_TRUE(ds.active());
  EXPECT_TRUE(ds.sort("JFRQ DESC"));
  EXPECT_EQ(SaveRecordsetXml(ds), source);  // the file is exactly what the writer writes
}

TEST(RecordsetXml, FilesRoundTripAndReportWhatFailed) {
  DataSet ds;
  ASSERT_TRUE(ds.addField("A", FieldType::Integer));
  ASSERT_TRUE(ds.open());
  ASSERT_TRUE(ds.appendRow({std::int64_t{42}}));
  const std::string path = ::testing::TempDir() + "recordset_xml_test.xml";
  std::string error;
  ASSERT_TRUE(SaveRecordsetXmlFile(ds, path, &error)) << error;
  DataSet back;
  ASSERT_TRUE(LoadRecordsetXmlFile(back, path, &error)) << error;
  EXPECT_EQ(back.asInt("A"), 42);

  // A failed load names the file in its message and leaves back with its previous content.
  EXPECT_FALSE(LoadRecordsetXmlFile(back, path + ".missing", &error));
  EXPECT_NE(error.find(".missing"), std::string::npos);
  EXPECT_FALSE(SaveRecordsetXmlFile(ds, ::testing::TempDir() + "no/such/dir/x.xml", &error));
  EXPECT_EQ(back.asInt("A"), 42);
}

// Every refused document must leave the caller's set exactly as it was.
class RecordsetXmlRefusal : public ::testing::Test {
 protected:
  // With N DESC and filter T='x', the visible rows are N=3 then N=1, and moveTo(1) puts the cursor
  // on N=1. before records what saving shows in that state.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadRecordsetXml(ds, good, &error)) << error;
    ASSERT_TRUE(ds.sort("N DESC"));
    ASSERT_TRUE(ds.setFilter("T='x'"));
    ASSERT_TRUE(ds.moveTo(1));
    before = SaveRecordsetXml(ds);
  }

  // An empty why matches any message. Every refusal must still give a message under 300 characters
  // and keep the sort, filter, position and visible rows.
  void expectRefused(const std::string& text, const std::string& why) {
    SCOPED_TRACE(why);
    std::string error;
    EXPECT_FALSE(LoadRecordsetXml(ds, text, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_LT(error.size(), 300u);
    EXPECT_NE(error.find(why), std::string::npos) << error;
    EXPECT_EQ(SaveRecordsetXml(ds), before);
    EXPECT_EQ(ds.sortText(), "N DESC");
    EXPECT_EQ(ds.filter(), "T='x'");
    EXPECT_EQ(ds.recNo(), 1);
  }

  const std::string good = doc(column("N", "i4") + column("T", "string"),
                               "<z:row N='1' T='x'/><z:row N='2' T='y'/><z:row N='3' T='x'/>");
  DataSet ds;
  std::string before;
};

TEST_F(RecordsetXmlRefusal, MalformedAndIncompleteDocuments) {
  // The string with leading control bytes needs the explicit length 9 because it starts with NUL.
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty"},
      {"hello", "well-formed"},
      {std::string("\0\1\2<xml/>", 9), "well-formed"},
      {"<root/>", "root element is <root>"},
      {std::string(kHead) + "<rs:data/></xml>", "no s:Schema"},
      {std::string(kHead) + "<s:Schema/><rs:data/></xml>", "no s:ElementType"},
      {doc("", ""), "no columns"},
      {std::string(kHead) + "<s:Schema><s:ElementType>" + column("N", "i4") + "</s:ElementType></s:Schema></xml>",
       "no rs:data"},
      {doc("<s:attribute type='Missing'/>", ""), "'Missing' is referenced but not defined"},
      {doc("<s:AttributeType/>", ""), "has no name"},
  };
  for (const auto& [text, why] : cases) expectRefused(text, why);
  // Every cut of a good document, however short.
  const std::size_t end = good.rfind("</xml>") + 5;
  // end is the index of the last '>' of </xml>, so every prefix short of the full document is
  // tried. Prefixes advance byte by byte near both ends and every 7 bytes in between.
  for (std::size_t n = 0; n < end; n += (n < 40 || n > end - 40) ? 1 : 7)
    expectRefused(good.substr(0, n), n == 0 ? "empty" : "");
}

TEST_F(RecordsetXmlRefusal, ValuesThatAreNotOfTheColumnsType) {
  // M is declared as a number with rs:dbtype currency, so it is read as Currency.
  const std::string cols = column("I", "i4") + column("F", "float") + column("C", "number") + column("B", "boolean") +
                           column("D", "dateTime") + "<s:AttributeType name='M'><s:datatype dt:type='number' "
                           "rs:dbtype='currency'/></s:AttributeType>";
  // &amp;lol; decodes once to the text &lol;, which is not an integer; the result is not expanded
  // again.
  const std::pair<std::string, std::string> cases[] = {
      {"I='x'", "column 'I': 'x' is not a valid Integer"},
      {"I=''", "column 'I'"},
      {"I='99999999999999999999'", "column 'I'"},
      {"I='1.5'", "column 'I'"},
      {"F='1,5'", "column 'F'"},
      {"F='nan'", "column 'F'"},
      {"C='1e999'", "column 'C'"},
      {"B='yes'", "column 'B'"},
      {"D='2024-02-30T00:00:00'", "column 'D'"},
      {"D='01/05/2024'", "column 'D'"},
      {"M='1.2.3'", "column 'M'"},
      {"I='1' I='2'", "gives column 'I' twice"},
      {"I='&amp;lol;'", "column 'I'"},
      {"I='" + std::string(1 << 20, '7') + "'", "column 'I'"},  // the error quotes only the start
  };
  for (const auto& [attributes, why] : cases)
    expectRefused(doc(cols, "<z:row I='1'/><z:row " + attributes + "/>"), std::string("row 2") + (why[0] == 'g' ? " " : ", ") + why);
}

TEST_F(RecordsetXmlRefusal, HostileStructures) {
  // Entities are never expanded: a DOCTYPE is refused outright.
  expectRefused("<!DOCTYPE xml [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>]>" +
                    doc(column("T", "string"), "<z:row T='&b;'/>"),
                "DOCTYPE");
  expectRefused(doc(column("N", "i4") + column("N", "string"), ""), "'N' is defined twice");
  // Names are compared without case, so rs:name='n' clashes with the column N.
  expectRefused(doc(column("N", "i4") + "<s:AttributeType name='M' rs:name='n'/>", ""), "'n' is defined twice");
  expectRefused(doc("<s:AttributeType name='T'><s:datatype dt:type='string' dt:maxLength='-1'/></s:AttributeType>",
                    ""),
                "dt:maxLength");
  std::string many;
  // Indexes 0 through 1024 give 1025 columns, one over the limit.
  for (int i = 0; i <= 1024; ++i) many += "<s:AttributeType name='c" + std::to_string(i) + "'/>";
  expectRefused(doc(many, ""), "more than 1024 columns");
  // A small document of empty rows may not claim gigabytes.
  many.clear();
  for (int i = 0; i < 1024; ++i) many += "<s:AttributeType name='c" + std::to_string(i) + "'/>";
  std::string rows;
  for (int i = 0; i < 4097; ++i) rows += "<z:row/>";
  // 1024 columns by 4097 rows is 4195328 cells, refused by the cell count even though every cell
  // is NULL.
  expectRefused(doc(many, rows), "cells");
  std::string huge = good;
  // Spaces after the root element keep the document well-formed, so only the size limit can refuse
  // it.
  huge.resize(kMaxRecordsetDocument + 1, ' ');
  expectRefused(huge, "more than the");
}

// The rows are read straight from the text: the markup XML allows around
// and inside them reads as an XML parser reads it.
TEST(RecordsetXml, MarkupAroundAndInsideTheRows) {
  const std::string cols = column("T", "string");
  // Unknown references such as &nbsp; are kept as written rather than refused. White-space
  // characters in a value become spaces, with a CR LF pair becoming a single space. Rows inside
  // comments, instructions, CDATA or another row are not read as rows.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> values;
  } cases[] = {
      {"references", doc(cols, "<z:row T='&lt;&gt;&amp;&apos;&quot;&#65;&#x4e2d;&#20013;'/>"), {"<>&'\"A中中"}},
      {"unknown references stay", doc(cols, "<z:row T='&nbsp;&#;&#xZ;&'/>"), {"&nbsp;&#;&#xZ;&"}},
      {"white space in values", doc(cols, "<z:row T='a\r\nb\tc\nd\re'/>"), {"a b c d e"}},
      {"double quotes, spaces around =", doc(cols, "<z:row\n T = \"it's\" />"), {"it's"}},
      {"comments, instructions, CDATA and text between rows",
       doc(cols, "\n<!-- <z:row T='no'/> --><?pi <z:row T='no'/> ?><![CDATA[<z:row T='no'/>]]>text<z:row T='1'>"
                 "<z:row T='inner, ignored'/></z:row>"),
       {"1"}},
      {"the data section before the schema",
       std::string(kHead) + "<rs:data><z:row T='1'/></rs:data><s:Schema id='RowsetSchema'><s:ElementType name='row'>" +
           cols + "</s:ElementType></s:Schema></xml>",
       {"1"}},
      {"a declaration, a byte order mark and a comment after",
       "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n" + doc(cols, "<z:row T='1'/>") + "\n<!-- end -->\n",
       {"1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataSet ds;
    std::string error;
    ASSERT_TRUE(LoadRecordsetXml(ds, c.text, &error)) << error;
    ASSERT_EQ(ds.recordCount(), static_cast<int>(c.values.size()));
    for (std::size_t r = 0; r < c.values.size(); ++r) EXPECT_EQ(ds.cell(static_cast<int>(r), 0), Value(c.values[r]));
  }

  // A document in UTF-16 reads as its UTF-8 twin.
  const std::string utf8 = doc(cols, "<z:row T='中文'/>");
  // The UTF-16 twin is little-endian after an FF FE byte order mark. Each ASCII character is
  // followed by a zero byte, and the value's two characters are added as raw code units.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string(kHead) + "<s:Schema><s:ElementType name='row'>" + cols +
                    "</s:ElementType></s:Schema><rs:data><z:row T='") {
    utf16 += c;
    utf16 += '\0';
  }
  utf16 += std::string("\x2D\x4E\x87\x65", 4) + std::string("'\0/\0>\0<\0/\0", 10);
  for (char c : std::string("rs:data></xml>")) {
    utf16 += c;
    utf16 += '\0';
  }
  DataSet a, b;
  std::string error;
  ASSERT_TRUE(LoadRecordsetXml(a, utf8, &error)) << error;
  ASSERT_TRUE(LoadRecordsetXml(b, utf16, &error)) << error;
  expectSameContent(a, b);
}

TEST_F(RecordsetXmlRefusal, MarkupThatIsNotWellFormedAmongTheRows) {
  const std::string cols = column("N", "i4") + column("T", "string");
  const std::string rows[] = {
      "<z:row N='1'></z:rox>",
      "<z:row N='1' T='a'T='b'/>",
      "<z:row N=1/>",
      "<z:row N='1/>",
      "<z:row 1N='1'/>",
      "<z:row N='1' / >",
      "<rs:insert><z:row N='1'/>",
      "<!DOCTYPE x><z:row N='1'/>",
      "<!-- open <z:row N='1'/>",
      "<![CDATA[ open",
  };
  for (const std::string& r : rows) expectRefused(doc(cols, r), "");
  // A second root element, or text after the root, is refused.
  expectRefused(doc(cols, "") + "<xml/>", "well-formed");
  expectRefused(doc(cols, "") + "text", "well-formed");
}

TEST(RecordsetXml, HostileButHarmlessDocumentsLoad) {
  // Deep nesting of unknown elements, unknown attributes, a long text value.
  std::string deep;
  // Loading must get past 100000 levels of unknown elements, as well as the 4 MiB value and the
  // unknown attribute U.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  const std::string longText(4 << 20, 'x');
  DataSet ds;
  std::string error;
  ASSERT_TRUE(LoadRecordsetXml(ds, doc(column("T", "string"), deep + "<z:row T='" + longText + "' U='1'/>"), &error))
      << error;
  ASSERT_EQ(ds.recordCount(), 1);
  // The long value is kept whole.
  EXPECT_EQ(ds.asString("T").size(), longText.size());
}

}  // namespace
}  // namespace marlo
