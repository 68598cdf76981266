// This binary is built in a directory of its own, without libmarlo_print.so
// beside it: printing a receipt must fail with the usual error box naming the
// missing module, write nothing, and leave the program running.
#include <QDir>

#include <gtest/gtest.h>

#include "../../core/temp_dir.h"
#include "../receipt_fixture.h"
#include "../scripted_boxes.h"
#include "client/platform/receipt/receipt_print.h"

namespace marlo::receipt {
namespace {

TEST(MissingPrinterModule, EveryPrintFailsWithTheReasonAndWritesNothing) {
  test::TempDir dir;
  const QString folder = QString::fromStdString(dir.file("Receipts"));
  test::ScriptedBoxesScope boxes;
  int hookRan = 0;
  const GetValue values = [](const QString&) { return QVariant(QStringLiteral("13800138000")); };
  // The second print meets the module already given up on: same answer.
  for (int print = 1; print <= 2; ++print) {
    EXPECT_FALSE(PrintReceipt(test::ShippedTemplatePath(), values, [&](ReceiptTemplate&) { ++hookRan; }, nullptr,
                              folder))
        << "print " << print;
  }
  EXPECT_EQ(hookRan, 0);
  EXPECT_FALSE(QDir(folder).exists());
  ASSERT_EQ(boxes->shown.size(), 2u);
  for (const ui::ShownBox& box : boxes->shown) {
    EXPECT_EQ(box.kind, ui::BoxKind::Error);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("收据打印失败：打印组件未能加载："))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("libmarlo_print.so"))) << box.text.toStdString();
  }
}

}  // namespace
}  // namespace marlo::receipt
