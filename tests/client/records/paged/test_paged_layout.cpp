// The column layout file of each member: read at opening when it is there,
// written at closing by the member's rule (only an existing file, always,
// or never), and the export of the loaded page.
#include <QFile>
#include <QHeaderView>

#include <gtest/gtest.h>

#include "client/core/settings/ini_file.h"
#include "paged_fixture.h"

namespace marlo {
namespace {

using test::PagedSetup;
using test::WaitUntil;

std::string LayoutValue(const std::string& path, const char* field) {
  return IniFile(path).readString("GETJFRECORD", std::string("dbgJFRecord.") + field);
}

void CloseAndWait(TRecordForm* w) {
  QPointer<TRecordForm> window(w);
  w->close();
  ASSERT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

TEST(PagedLayout, EachMemberRestoresAndSavesByItsRule) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  s.open();
  struct Case {
    const char* action;
    const char* window;
    const char* file;
    bool createdWhenMissing;
    bool rewritten;
  } cases[] = {
      {"acJFRecord", "TJFReFindForm", "CLI_GETJFRECORD.ini", false, true},
      {"acCZRecord", "TCZReFindForm", "CLI_GETCZRECORD.ini", true, true},
      {"acOtherPay", "TOtherPayReForm", "CLI_ALLJFRECORD.ini", false, true},
      {"acKD", "TKJRecordForm", "CLI_KJRecord.ini", false, false},
      {"acSJYWRecord", "TSJYWRecordForm", "CLI_KDZJRecord.ini", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const std::string path = s.dir.file(c.file);
    // No file: the design layout, and a file only where the member creates one.
    TRecordForm* w = s.openRecords(c.action, c.window);
    ASSERT_NE(w, nullptr);
    const QString field = w->member().columns[1].field;
    const std::string firstField = w->member().columns[0].field.toStdString();
    const int designWidth = w->grid()->horizontalHeader()->sectionSize(1);
    CloseAndWait(w);
    EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.createdWhenMissing);

    // A file written by hand: column 1 at 177 pixels, moved to the end and,
    // for the top-up window, hidden; a key of a column the grid lacks.
    {
      IniFile ini(path);
      ASSERT_TRUE(ini.writeString("GETJFRECORD", "dbgJFRecord." + field.toStdString(), "3,177,0,0,0,0,0,0,0"));
      ASSERT_TRUE(ini.writeString("GETJFRECORD", "dbgJFRecord.Gone", "0,50,0,1,0,0,0,0,0"));
    }
    w = s.openRecords(c.action, c.window);
    ASSERT_NE(w, nullptr);
    QHeaderView* titles = w->grid()->horizontalHeader();
    const bool hidden = std::string(c.window) == "TCZReFindForm";
    EXPECT_EQ(w->grid()->isColumnHidden(1), hidden);
    if (!hidden) {
      EXPECT_EQ(titles->sectionSize(1), 177);
      EXPECT_EQ(titles->visualIndex(1), 3);
    }
    EXPECT_NE(designWidth, 177);
    if (!hidden) titles->resizeSection(1, 155);
    CloseAndWait(w);

    const std::string saved = LayoutValue(path, field.toUtf8().constData());
    if (c.rewritten) {
      EXPECT_EQ(LayoutValue(path, "Gone"), "");  // the section is written afresh
      if (!hidden) {
        EXPECT_EQ(QString::fromStdString(saved).section(',', 0, 0), "3");
        EXPECT_EQ(QString::fromStdString(saved).section(',', 1, 1), "155");
      }
      EXPECT_NE(LayoutValue(path, firstField.c_str()), "");
    } else {
      EXPECT_EQ(saved, "3,177,0,0,0,0,0,0,0");
      EXPECT_EQ(LayoutValue(path, "Gone"), "0,50,0,1,0,0,0,0,0");
    }
  }
}

TEST(PagedExport, TheLoadedPageOrNothing) {
  PagedSetup s;
  ASSERT_TRUE(s.loggedIn) << s.server.log();
  TRecordForm* w = s.openRecords("acKD", "TKJRecordForm");
  ASSERT_NE(w, nullptr);
  QString offered;
  const QString chosen = QString::fromStdString(s.dir.file("parcels"));
  w->setExportChooser([&](const QString& name) -> std::optional<QString> {
    offered = name;
    return chosen;
  });
  PagedSetup::click(w, "ToolButton3");
  EXPECT_EQ(s.boxes->texts(), QStringList{"记录为空！"});
  s.boxes->clear();
  PagedSetup::query(w, 60);
  PagedSetup::click(w, "ToolButton3");
  EXPECT_EQ(offered, "快递记录");
  EXPECT_EQ(s.boxes->texts(), QStringList{"导出完毕！"});
  EXPECT_TRUE(QFile::exists(chosen + ".xls"));
}

}  // namespace
}  // namespace marlo
