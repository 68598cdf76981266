/*
 * Tests an in-memory table that is given its fields, opened, and then filled and changed through
 * one cursor that moves between Browse, Edit and Insert states. Sorting and filtering change only
 * which rows are visible and in what order; row numbers, locate and navigation all work on that
 * visible order, while the order rows came in is kept and comes back with an empty sort. Storage
 * tests push many rows through inserts, removals, cancels, copies and clears and check each cell
 * against a plain vector model. Value conversion, exact currency parsing, float parsing matched
 * bit for bit against from_chars, and observers, copy and swap are checked on their own.
 */
#include "common/dataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace marlo {
namespace {

// A small payment list: enough columns to sort and filter on every kind of value.
class DataSetTest : public ::testing::Test {
 protected:
  // Six columns, one of each field type, so sorts and filters meet text, currency, date, integer,
  // boolean and float values; only Name has a length.
  void SetUp() override {
    ASSERT_TRUE(ds.setFields({{"Name", FieldType::Text, 20, {}},
                              {"Amount", FieldType::Currency, 0, {}},
                              {"When", FieldType::DateTime, 0, {}},
                              {"Kind", FieldType::Integer, 0, {}},
                              {"Done", FieldType::Boolean, 0, {}},
                              {"Rate", FieldType::Float, 0, {}}}));
    ASSERT_TRUE(ds.open());
  }

  // Appends a row; an empty text leaves the cell NULL.
  void add(const std::string& name, const std::string& amount, const std::string& when, const std::string& kind) {
    // Append enters the insert state; the post at the end keeps the row. Done and Rate are never
    // set here, so they stay NULL.
    ASSERT_TRUE(ds.append());
    if (!name.empty()) {
      ASSERT_TRUE(ds.setValue("Name", name));
    }
    if (!amount.empty()) {
      ASSERT_TRUE(ds.setValue("Amount", amount));
    }
    if (!when.empty()) {
      ASSERT_TRUE(ds.setValue("When", when));
    }
    if (!kind.empty()) {
      ASSERT_TRUE(ds.setValue("Kind", kind));
    }
    ASSERT_TRUE(ds.post());
  }

  std::vector<std::string> column(const char* name) const {
    std::vector<std::string> out;
    // Reads the visible rows in their current order, so the result shows the effect of any sort
    // and filter.
    for (int r = 0; r < ds.recordCount(); ++r) out.push_back(ds.displayText(r, ds.fieldIndex(name)));
    return out;
  }

  // Insertion order b, a, c, d. Row c has NULL Amount and When; b and d tie on Amount 5; Kind
  // alternates 2, 1, 2, 1.
  void addFour() {
    add("b", "5", "2024-05-01 10:00:00", "2");
    add("a", "-50", "2024-05-01 09:00:00", "1");
    add("c", "", "", "2");
    add("d", "5", "2024-05-02 08:00:00", "1");
  }

  DataSet ds;
};

using Strings = std::vector<std::string>;

TEST_F(DataSetTest, SortsOnSeveralKeysStablyWithNullsFirst) {
  addFour();
  ASSERT_TRUE(ds.sort("When DESC"));
  // Traced: d (05-02), b (05-01 10:00), a (09:00), then c with NULL.
  EXPECT_EQ(column("Name"), (Strings{"d", "b", "a", "c"}));  // NULL last when descending
  ASSERT_TRUE(ds.sort("amount, kind desc"));                 // names are case-insensitive
  // Traced: c (NULL), a (-50), then b and d tie on 5 and Kind descending puts b (2) before d (1).
  EXPECT_EQ(column("Name"), (Strings{"c", "a", "b", "d"}));  // NULL first ascending; 5/2 before 5/1
  ASSERT_TRUE(ds.sort("Kind"));
  // a and d both have Kind 1 and keep their order of arrival, as do b and c with Kind 2.
  EXPECT_EQ(column("Name"), (Strings{"a", "d", "b", "c"}));  // ties keep the order rows came in
  // An empty sort text brings back the order the rows came in.
  ASSERT_TRUE(ds.sort(""));
  EXPECT_EQ(column("Name"), (Strings{"b", "a", "c", "d"}));
  EXPECT_FALSE(ds.sort("Nope DESC"));
  EXPECT_FALSE(ds.sort("Kind,"));
  // The failed sorts leave the sort text as the empty sort left it.
  EXPECT_EQ(ds.sortText(), "");
}

TEST_F(DataSetTest, ResortPutsAddedRowsInPlaceAndKeepsTheCursorsRow) {
  addFour();
  ASSERT_TRUE(ds.sort("When DESC"));
  ASSERT_TRUE(ds.locate("Name", "a"));
  // A new sale goes in at the top, as the payment window adds it, then a re-sort.
  ds.first();
  ASSERT_TRUE(ds.insert());
  ASSERT_TRUE(ds.setValue("Name", "new"));
  ASSERT_TRUE(ds.setValue("When", "2024-05-01 12:00:00"));
  ASSERT_TRUE(ds.post());
  // The inserted row sits where the cursor was, unsorted, until a re-sort runs.
  EXPECT_EQ(column("Name"), (Strings{"new", "d", "b", "a", "c"}));
  ASSERT_TRUE(ds.sort(ds.sortText()));
  EXPECT_EQ(ds.sortText(), "When DESC");
  // Its 05-01 12:00 places it after d (05-02) and before b (05-01 10:00).
  EXPECT_EQ(column("Name"), (Strings{"d", "new", "b", "a", "c"}));
  EXPECT_EQ(ds.asString("Name"), "new");  // still on the row it was on
}

// Insert puts the new row before the current one, at index 2, and that is also its place in the
// unsorted order, so sorting by Name and back to "" keeps x between a and c.
TEST_F(DataSetTest, InsertGoesBeforeTheCurrentRowAndKeepsItsPlaceUnsorted) {
  addFour();
  ASSERT_TRUE(ds.moveTo(2));
  ASSERT_TRUE(ds.insert());
  EXPECT_EQ(ds.state(), DataSet::State::Insert);
  EXPECT_EQ(ds.recNo(), 2);
  ASSERT_TRUE(ds.setValue("Name", "x"));
  ASSERT_TRUE(ds.post());
  EXPECT_EQ(column("Name"), (Strings{"b", "a", "x", "c", "d"}));
  ASSERT_TRUE(ds.sort("Name"));
  ASSERT_TRUE(ds.sort(""));
  EXPECT_EQ(column("Name"), (Strings{"b", "a", "x", "c", "d"}));
}

// Setting a value in Browse starts an edit; cancel restores every changed cell and the Browse
// state. Currency holds ten-thousandths, so -50 reads back as -500000 units.
TEST_F(DataSetTest, CancelUndoesAnEditOrAnInsert) {
  addFour();
  ASSERT_TRUE(ds.moveTo(1));
  ASSERT_TRUE(ds.setValue("Name", "changed"));  // starts an edit by itself
  ASSERT_TRUE(ds.setNull("Amount"));
  EXPECT_EQ(ds.state(), DataSet::State::Edit);
  ASSERT_TRUE(ds.cancel());
  EXPECT_EQ(ds.asString("Name"), "a");
  EXPECT_EQ(ds.asCurrency("Amount").units, -500000);
  EXPECT_EQ(ds.state(), DataSet::State::Browse);

  ASSERT_TRUE(ds.insert());
  ASSERT_TRUE(ds.setValue("Name", "gone"));
  // Cancelling an insert drops the row and puts the cursor back on the row it was inserted before.
  ASSERT_TRUE(ds.cancel());
  EXPECT_EQ(column("Name"), (Strings{"b", "a", "c", "d"}));
  EXPECT_EQ(ds.asString("Name"), "a");

  ds.last();
  ASSERT_TRUE(ds.append());
  // An append cancelled at the end leaves four rows and the cursor on the last one.
  ASSERT_TRUE(ds.cancel());
  EXPECT_EQ(ds.recordCount(), 4);
  EXPECT_EQ(ds.asString("Name"), "d");
}

TEST_F(DataSetTest, MovingAwayPostsAndBadValuesChangeNothing) {
  addFour();
  ASSERT_TRUE(ds.moveTo(0));
  ASSERT_TRUE(ds.setValue("Kind", 7));
  // Moving the cursor posts the pending edit.
  ds.next();  // posts, as the desktop platform does
  EXPECT_EQ(ds.state(), DataSet::State::Browse);
  ds.first();
  EXPECT_EQ(ds.asInt("Kind"), 7);

  // Each refusal here leaves the row and the state untouched: text that is no integer, 30
  // February, an amount beyond the currency range, an unknown field.
  EXPECT_FALSE(ds.setValue("Kind", "seven"));
  EXPECT_FALSE(ds.setValue("When", "2024-02-30"));
  EXPECT_FALSE(ds.setValue("Amount", 1e300));
  EXPECT_FALSE(ds.setValue("Missing", 1));
  EXPECT_EQ(ds.state(), DataSet::State::Browse);
  EXPECT_EQ(ds.asInt("Kind"), 7);
  EXPECT_EQ(ds.asString("When"), "2024-05-01 10:00:00");
}

TEST_F(DataSetTest, RemoveAndNavigationAtTheEnds) {
  addFour();
  std::vector<std::string> seen;
  // The loop ends with eof set while recNo stays on the last row, 3.
  for (ds.first(); !ds.eof(); ds.next()) seen.push_back(ds.asString("Name"));
  EXPECT_EQ(seen, (Strings{"b", "a", "c", "d"}));
  EXPECT_EQ(ds.recNo(), 3);
  // Moving back from eof clears it.
  ds.prior();
  EXPECT_FALSE(ds.eof());
  ds.first();
  ds.prior();
  // prior on the first row sets bof and stays on row 0.
  EXPECT_TRUE(ds.bof());
  EXPECT_EQ(ds.recNo(), 0);

  ASSERT_TRUE(ds.moveTo(3));
  ASSERT_TRUE(ds.remove());
  // Removing the last row leaves the cursor on the new last row.
  EXPECT_EQ(ds.recNo(), 2);  // the new last row
  EXPECT_EQ(ds.asString("Name"), "c");
  ds.first();
  ASSERT_TRUE(ds.remove());
  ASSERT_TRUE(ds.remove());
  // With one row, next sets eof and prior sets bof, each clearing the other.
  ds.next();  // one row: at its end and its start
  EXPECT_TRUE(ds.eof());
  ds.prior();
  EXPECT_TRUE(ds.bof());
  EXPECT_FALSE(ds.eof());
  while (!ds.isEmpty()) ASSERT_TRUE(ds.remove());
  // An empty table has no current row: recNo -1, eof and bof both set, remove and moveTo(0)
  // refused, and any field reads as NULL.
  EXPECT_EQ(ds.recNo(), -1);
  EXPECT_TRUE(ds.eof());
  EXPECT_TRUE(ds.bof());
  EXPECT_FALSE(ds.remove());
  EXPECT_TRUE(ds.isNull("Name"));
  EXPECT_FALSE(ds.moveTo(0));
}

// Filters apply on top of the Name DESC sort. Values are converted to the column type ('5' to
// currency), NULL matches missing cells, and # marks a date-time.
TEST_F(DataSetTest, FilterHidesRowsFromNavigationAndCount) {
  addFour();
  ASSERT_TRUE(ds.sort("Name DESC"));
  ASSERT_TRUE(ds.setFilter("Kind=2"));
  EXPECT_EQ(column("Name"), (Strings{"c", "b"}));
  ASSERT_TRUE(ds.setFilter("Kind = 1 and Amount='5'"));
  EXPECT_EQ(column("Name"), (Strings{"d"}));
  ASSERT_TRUE(ds.setFilter("Amount=NULL"));
  EXPECT_EQ(column("Name"), (Strings{"c"}));
  ASSERT_TRUE(ds.setFilter("When=#2024-05-01 09:00:00#"));
  EXPECT_EQ(column("Name"), (Strings{"a"}));

  // A row edited out of the filter disappears when posted.
  ASSERT_TRUE(ds.setFilter("Kind=1"));
  // The edit lands on d, the first visible row after the filter; it stays counted until posted.
  ASSERT_TRUE(ds.setValue("Kind", 2));
  EXPECT_EQ(ds.recordCount(), 2);
  ASSERT_TRUE(ds.post());
  EXPECT_EQ(column("Name"), (Strings{"a"}));
  // Rows hidden by the filter cannot be found by locate.
  EXPECT_FALSE(ds.locate("Name", "d"));

  // Refused texts: no operator, no value, unknown field, a value of the wrong type, a dangling
  // AND, OR, an unclosed quote.
  for (const char* bad : {"Kind", "Kind=", "Nope=1", "Kind=x", "Kind=1 AND", "Kind=1 OR Kind=2", "Name='open"})
    EXPECT_FALSE(ds.setFilter(bad)) << bad;
  // A refused filter keeps the last accepted one.
  EXPECT_EQ(ds.filter(), "Kind=1");

  ASSERT_TRUE(ds.setFilter(""));
  EXPECT_EQ(column("Name"), (Strings{"d", "c", "b", "a"}));
}

// A doubled quote stands for one quote inside a value, and square brackets may enclose the field
// name.
TEST_F(DataSetTest, FilterValuesMayBeQuoted) {
  add("O'Brien", "", "", "");
  add("两个 字", "", "", "");
  ASSERT_TRUE(ds.setFilter("Name='O''Brien'"));
  EXPECT_EQ(column("Name"), (Strings{"O'Brien"}));
  ASSERT_TRUE(ds.setFilter("[Name]='两个 字'"));
  EXPECT_EQ(column("Name"), (Strings{"两个 字"}));
}

TEST_F(DataSetTest, LocateConvertsTheValueAndMovesOnlyWhenFound) {
  addFour();
  ASSERT_TRUE(ds.moveTo(1));
  // A failed locate leaves the cursor where it was.
  EXPECT_FALSE(ds.locate("Kind", 9));
  EXPECT_EQ(ds.recNo(), 1);
  // Values are converted to the column type and the first visible match wins: "2" finds b, 5.0
  // finds b again at row 0.
  ASSERT_TRUE(ds.locate("Kind", "2"));
  EXPECT_EQ(ds.asString("Name"), "b");
  ASSERT_TRUE(ds.locate("Amount", 5.0));
  EXPECT_EQ(ds.recNo(), 0);
  ASSERT_TRUE(ds.locate("When", *DateTime::parse("2024-05-02 08:00:00")));
  EXPECT_EQ(ds.asString("Name"), "d");
  // An empty Value matches the NULL cell of c.
  ASSERT_TRUE(ds.locate("Amount", Value{}));
  EXPECT_EQ(ds.asString("Name"), "c");
  EXPECT_FALSE(ds.locate("Nope", 1));
}

TEST_F(DataSetTest, ValuesReadAsEveryType) {
  add("12", "-50", "2024-05-01 10:00:00", "3");
  ASSERT_TRUE(ds.setValue("Done", true));
  ASSERT_TRUE(ds.setValue("Rate", 0.1 + 0.2));
  ASSERT_TRUE(ds.post());
  // Reading converts: the text "12" gives 12, the currency -50 prints without trailing zeros, a
  // boolean prints "True".
  EXPECT_EQ(ds.asInt("Name"), 12);
  EXPECT_DOUBLE_EQ(ds.asDouble("Amount"), -50.0);
  EXPECT_EQ(ds.asString("Amount"), "-50");
  EXPECT_EQ(ds.asString("Done"), "True");
  // The double 0.1 + 0.2 (0.30000000000000004) reads back as "0.3".
  EXPECT_EQ(ds.asString("Rate"), "0.3");
  EXPECT_DOUBLE_EQ(ds.asDateTime("When").days(), DateTime::parse("2024-05-01 10:00:00")->days());
  // Read by index, field 4 is Done, so true reads as 1; a nonzero Kind (3) reads as true; an index
  // past the fields reads as "".
  EXPECT_EQ(ds.asInt(4), 1);
  EXPECT_EQ(ds.asBool("Kind"), true);
  EXPECT_EQ(ds.asString(99), "");
}

// Cells live apart from the row order: rows inserted, removed and moved
// across many storage blocks must keep their own values.
TEST(DataSetStorage, ManyRowsKeepTheirCellsThroughInsertsRemovalsAndCopies) {
  // Table and model are changed in step, so the model gives the expected contents after every
  // step.
  DataSet ds;
  ASSERT_TRUE(ds.setFields({{"Id", FieldType::Integer, 0, {}}, {"Text", FieldType::Text, 0, {}}}));
  ASSERT_TRUE(ds.open());
  std::vector<std::int64_t> model;
  // Some texts too long to sit inside the cell itself.
  const auto text = [](std::int64_t id) {
    return "row " + std::to_string(id) + std::string(static_cast<std::size_t>(id % 40), '.');
  };
  for (std::int64_t id = 0; id < 1500; ++id) {
    ASSERT_TRUE(ds.appendRow({id, text(id)}));
    model.push_back(id);
  }
  for (std::int64_t id = 5000; id < 5300; ++id) {  // inserts spread through the table
    // Multiplying by 7919 and taking the remainder of the current size scatters the 300 inserts
    // over the whole table.
    const int at = static_cast<int>((id * 7919) % static_cast<std::int64_t>(model.size()));
    ASSERT_TRUE(ds.moveTo(at));
    ASSERT_TRUE(ds.insert());
    ASSERT_TRUE(ds.setValue("Id", id));
    ASSERT_TRUE(ds.setValue("Text", text(id)));
    ASSERT_TRUE(ds.post());
    model.insert(model.begin() + at, id);
  }
  // After an erase the next row moves into at, and the loop then steps past it, so every other row
  // is removed.
  for (std::size_t at = 0; at < model.size(); ++at) {  // every other row, the first included
    ASSERT_TRUE(ds.moveTo(static_cast<int>(at)));
    ASSERT_TRUE(ds.remove());
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // A cancelled edit and a cancelled insert must leave both the cell values and the row count as
  // the model has them.
  ASSERT_TRUE(ds.moveTo(3));
  ASSERT_TRUE(ds.setValue("Text", "edited then cancelled"));
  ASSERT_TRUE(ds.cancel());
  ASSERT_TRUE(ds.insert());
  ASSERT_TRUE(ds.cancel());

  const auto expectModel = [&](const DataSet& set, const std::vector<std::int64_t>& ids) {
    ASSERT_EQ(set.recordCount(), static_cast<int>(ids.size()));
    for (int r = 0; r < set.recordCount(); ++r) {
      ASSERT_EQ(std::get<std::int64_t>(set.cell(r, 0)), ids[static_cast<std::size_t>(r)]) << "row " << r;
      ASSERT_EQ(std::get<std::string>(set.cell(r, 1)), text(ids[static_cast<std::size_t>(r)])) << "row " << r;
    }
  };
  expectModel(ds, model);
  ASSERT_TRUE(ds.sort("Id DESC"));
  std::vector<std::int64_t> sorted = model;
  std::sort(sorted.rbegin(), sorted.rend());
  expectModel(ds, sorted);
  DataSet copy;
  // The copy must hold its own cells: it still matches after the source is cleared.
  copy.copyFrom(ds);
  ds.clear();
  expectModel(copy, sorted);
  // The copy keeps the order of arrival too, so an empty sort gives back the model's order.
  ASSERT_TRUE(copy.sort(""));
  expectModel(copy, model);
}

// A row filled in place starts with every cell NULL and is kept only when the filler returns true
// and each value fits its column. A refused or throwing filler, a wrong type and a short row all
// leave no row and no leftover cells behind.
TEST(DataSetStorage, RowsFilledInPlaceAreKeptOnlyWhenWhole) {
  DataSet ds;
  ASSERT_TRUE(ds.setFields({{"N", FieldType::Integer, 0, {}}, {"T", FieldType::Text, 0, {}}}));
  ASSERT_TRUE(ds.open());
  EXPECT_TRUE(ds.appendRowWith([](Value* cells) {
    EXPECT_TRUE(IsNull(cells[0]) && IsNull(cells[1]));
    cells[0] = std::int64_t{1};
    return true;
  }));
  EXPECT_FALSE(ds.appendRowWith([](Value* cells) {
    cells[1] = std::string("refused by the filler");
    return false;
  }));
  EXPECT_FALSE(ds.appendRowWith([](Value* cells) {
    cells[0] = std::string("not an integer");
    return true;
  }));
  EXPECT_FALSE(ds.appendRow({std::int64_t{2}}));  // one cell short
  EXPECT_THROW(ds.appendRowWith([](Value*) -> bool { throw std::runtime_error("filler failed"); }), std::runtime_error);
  EXPECT_TRUE(ds.appendRowWith([](Value* cells) {
    EXPECT_TRUE(IsNull(cells[0]) && IsNull(cells[1]));  // nothing left over from the refused rows
    cells[1] = std::string("second");
    return true;
  }));
  ASSERT_EQ(ds.recordCount(), 2);
  EXPECT_EQ(ds.displayText(0, 0), "1");
  EXPECT_TRUE(IsNull(ds.cell(0, 1)));
  EXPECT_TRUE(IsNull(ds.cell(1, 0)));
  EXPECT_EQ(ds.displayText(1, 1), "second");
}

TEST(Currency, ParsesExactlyAndPrintsShortest) {
  const std::pair<const char*, std::int64_t> good[] = {
      {"0", 0},          {"12.5", 125000},         {"-50", -500000},        {"0.0001", 1},
      {"0.1", 1000},     {"1.23456", 12346},       {"-0.00005", -1},        {".5", 5000},
      {"1E3", 10000000}, {"922337203685477.5807", INT64_MAX}, {"5.", 50000},            {"-.00015", -2},
      {"0.99995", 10000}, {"-922337203685477.5808", INT64_MIN},
  };
  for (const auto& [text, units] : good) {
    SCOPED_TRACE(text);
    const auto c = Currency::parse(text);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->units, units);
    EXPECT_EQ(Currency::parse(c->toString())->units, units);
  }
  EXPECT_EQ(Currency{-500000}.toString(), "-50");
  EXPECT_EQ(Currency{125000}.toString(), "12.5");
  EXPECT_EQ(Currency{INT64_MIN}.toString(), "-922337203685477.5808");
  // Refused: empty or bare sign or point, letters, two points, one unit beyond the int64 range,
  // 1e300, nan.
  for (const char* bad : {"", "-", ".", "abc", "1.2.3", "12a", "922337203685477.5808", "1e300", "nan"})
    EXPECT_FALSE(Currency::parse(bad).has_value()) << bad;
}

// Short plain decimals take a shortcut past from_chars; it must give the very
// same double, including the last bit, and refuse what from_chars refuses.
TEST(Values, FloatTextsReadAsFromCharsReadsThem) {
  std::vector<std::string> texts = {"0", "-0", "0.1", "0.3", "-12.25", ".5", "3.", "007.50", "123456789012345",
                                    "0.000000000000001", "9007199254740993", "1234567890123456", "2.2250738585072014e-308",
                                    "1e5", "-1.5E-3", "4.9406564584124654e-324"};
  // A 64-bit linear congruential generator seeded with 42, so the 20000 random texts are the same
  // on every run.
  std::uint64_t state = 42;
  const auto next = [&state] { return state = state * 6364136223846793005u + 1442695040888963407u; };
  for (int i = 0; i < 20000; ++i) {
    std::string t = next() % 2 ? "-" : "";
    const std::size_t digits = 1 + next() % 17;
    // A point index of digits or digits + 1 is never reached by d, so some texts get no point;
    // with 3 digits and point 0 the text is ".ddd".
    const std::size_t point = next() % (digits + 2);
    for (std::size_t d = 0; d < digits; ++d) {
      if (d == point) t += '.';
      t += static_cast<char>('0' + next() % 10);
    }
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    double expected = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), expected);
    ASSERT_TRUE(r.ec == std::errc{} && r.ptr == t.data() + t.size()) << t;
    const auto v = ParseValue(t, FieldType::Float);
    ASSERT_TRUE(v.has_value()) << t;
    const double got = std::get<double>(*v);
    // Compared as bits, so 0 against -0 or a last-bit difference fails.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << t << " read as " << got << ", not " << expected;
  }
  for (const char* bad : {"", "-", ".", "-.", "1..2", "1.2.3", "--1", "+1", " 1", "1 ", "1,5", "0x10", "inf", "nan", "1e999"})
    EXPECT_FALSE(ParseValue(bad, FieldType::Float).has_value()) << bad;
}

TEST(Values, ConvertBetweenColumnTypes) {
  // Fractions round half away from zero: 2.5 gives 3 and currency -2.5 gives -3. Integer 7 becomes
  // 70000 currency units, and a day count of 45352.5 becomes noon of its day.
  EXPECT_EQ(std::get<std::int64_t>(*ConvertValue(2.5, FieldType::Integer)), 3);
  EXPECT_EQ(std::get<std::int64_t>(*ConvertValue(Currency{-25000}, FieldType::Integer)), -3);
  EXPECT_EQ(std::get<Currency>(*ConvertValue(std::int64_t{7}, FieldType::Currency)).units, 70000);
  EXPECT_EQ(std::get<std::string>(*ConvertValue(Currency{125000}, FieldType::Text)), "12.5");
  EXPECT_EQ(std::get<bool>(*ConvertValue(std::string("False"), FieldType::Boolean)), false);
  EXPECT_EQ(std::get<DateTime>(*ConvertValue(45352.5, FieldType::DateTime)).toString(), "2024-03-01 12:00:00");
  EXPECT_TRUE(IsNull(*ConvertValue(Value{}, FieldType::Integer)));
  // Refused: 1e19 beyond int64, INT64_MAX times 10000 beyond currency, "yes" as a boolean, a date
  // as an integer, 1e9 days as a date.
  EXPECT_FALSE(ConvertValue(1e19, FieldType::Integer).has_value());
  EXPECT_FALSE(ConvertValue(std::int64_t{INT64_MAX}, FieldType::Currency).has_value());
  EXPECT_FALSE(ConvertValue(std::string("yes"), FieldType::Boolean).has_value());
  EXPECT_FALSE(ConvertValue(*DateTime::parse("2024-01-01"), FieldType::Integer).has_value());
  EXPECT_FALSE(ConvertValue(1e9, FieldType::DateTime).has_value());
}

// Field names are unique ignoring case and must not be empty; fields can be added only while the
// table is closed; a sort direction other than DESC is refused; closing drops the rows.
TEST(DataSetStructure, FieldsAreUniqueAndFixedWhileOpen) {
  DataSet ds;
  EXPECT_FALSE(ds.open());  // nothing to open without fields
  ASSERT_TRUE(ds.addField("JFRQ", FieldType::DateTime));
  EXPECT_FALSE(ds.addField("jfrq", FieldType::Text));
  EXPECT_FALSE(ds.addField("", FieldType::Text));
  EXPECT_EQ(ds.fieldIndex("jFrQ"), 0);
  EXPECT_EQ(ds.fieldIndex("JF"), -1);
  ASSERT_TRUE(ds.open());
  EXPECT_FALSE(ds.addField("More", FieldType::Text));
  EXPECT_FALSE(ds.sort("JFRQ x"));
  ASSERT_TRUE(ds.append());
  ASSERT_TRUE(ds.post());
  ds.close();
  EXPECT_FALSE(ds.active());
  EXPECT_EQ(ds.recordCount(), 0);
  EXPECT_TRUE(ds.addField("More", FieldType::Text));
}

// Records what a view would be told.
struct Recorder : DataSetObserver {
  std::vector<std::string> events;
  void dataSetReset() override { events.push_back("reset"); }
  void rowChanged(int row) override { events.push_back("changed " + std::to_string(row)); }
  void rowInserted(int row) override { events.push_back("inserted " + std::to_string(row)); }
  void rowRemoved(int row) override { events.push_back("removed " + std::to_string(row)); }
};

// Filter Kind=1 shows a and d. Rows are reported by their visible position; a post that takes a
// row out of the filter is reported as a removal, a sort as a reset, and the clear after
// removeObserver reaches nobody.
TEST_F(DataSetTest, ObserversHearEveryChangeByVisibleRow) {
  addFour();
  ASSERT_TRUE(ds.setFilter("Kind=1"));  // rows a, d
  Recorder rec;
  ds.addObserver(&rec);
  ASSERT_TRUE(ds.moveTo(1));
  ASSERT_TRUE(ds.insert());
  ASSERT_TRUE(ds.setValue("Kind", 1));
  ASSERT_TRUE(ds.post());
  ASSERT_TRUE(ds.setValue("Kind", 3));
  ASSERT_TRUE(ds.post());  // no longer matches: leaves the view
  ASSERT_TRUE(ds.remove());
  ASSERT_TRUE(ds.sort("Name"));
  ds.removeObserver(&rec);
  ds.clear();
  EXPECT_EQ(rec.events, (Strings{"inserted 1", "changed 1", "changed 1", "removed 1", "removed 1", "reset"}));
}

// copyFrom takes the rows, the sort and the filter but not the tag; the copy holds all four rows,
// the two hidden ones included.
TEST_F(DataSetTest, CopySwapAndClearKeepTagAndObservers) {
  addFour();
  ASSERT_TRUE(ds.sort("Name DESC"));
  ASSERT_TRUE(ds.setFilter("Kind=2"));
  ds.tag() = 5;

  DataSet copy;
  copy.copyFrom(ds);
  EXPECT_EQ(copy.recordCount(), 2);
  EXPECT_EQ(copy.sortText(), "Name DESC");
  EXPECT_EQ(copy.tag().load(), 0);
  ASSERT_TRUE(copy.setFilter(""));
  EXPECT_EQ(copy.recordCount(), 4);
  EXPECT_EQ(ds.recordCount(), 2);  // a copy, not a view

  DataSet other;
  ASSERT_TRUE(other.addField("Only", FieldType::Integer));
  ASSERT_TRUE(other.open());
  Recorder rec;
  ds.addObserver(&rec);
  // Swapping exchanges fields, rows and filter, while the tag and the observers stay with ds,
  // which hears one reset.
  ds.swapContent(other);
  EXPECT_EQ(ds.fieldCount(), 1);
  EXPECT_EQ(ds.filter(), "");
  EXPECT_EQ(ds.tag().load(), 5);
  EXPECT_EQ(other.recordCount(), 2);
  EXPECT_EQ(rec.events, (Strings{"reset"}));

  // Clear keeps the table open and its six fields; only the rows go.
  other.clear();
  EXPECT_TRUE(other.active());
  EXPECT_EQ(other.recordCount(), 0);
  EXPECT_EQ(other.fieldCount(), 6);
}

}  // namespace
}  // namespace marlo
