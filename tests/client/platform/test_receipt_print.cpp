/*
 * Checks PrintReceipt end to end when no printer is configured: each call loads a template, runs
 * the before-print hook, writes one PDF page into the given folder and reports the outcome in a
 * message box captured by ScriptedBoxesScope. The PDF tests skip themselves whenever PrinterSetUp
 * finds a default printer, since output would then go to that printer instead of a file. Failures,
 * such as a missing template or a folder path taken by a plain file, must return false and show
 * exactly one Error box naming the path.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "../core/temp_dir.h"
#include "client/platform/print/printer.h"
#include "client/platform/receipt/receipt_offsets.h"
#include "client/platform/receipt/receipt_print.h"
#include "receipt_fixture.h"
#include "scripted_boxes.h"

namespace marlo::receipt {
namespace {

// True when receipts go to a printer here rather than into a PDF file.
bool PrinterSetUp() {
  const print::PrinterModule* printers = print::LoadPrinterModule(nullptr);
  return printers && !printers->defaultPrinter().isEmpty();
}

TEST(PrintReceipt, WithoutAPrinterWritesAPdfAndSaysWhere) {
  if (PrinterSetUp()) GTEST_SKIP() << "a printer is set up here";
  test::TempDir dir;
  const QString folder = QString::fromStdString(dir.file("Receipts"));  // made on first use
  test::ScriptedBoxesScope boxes;
  int beforePrint = 0;
  const GetValue values = [](const QString& name) {
    return name == QLatin1String("TelNo") ? QVariant(QStringLiteral("13800138000")) : QVariant();
  };
  ASSERT_TRUE(PrintReceipt(test::ShippedTemplatePath(), values, [&](ReceiptTemplate&) { ++beforePrint; }, nullptr,
                           folder));
  ASSERT_TRUE(PrintReceipt(test::ShippedTemplatePath(), values, [&](ReceiptTemplate&) { ++beforePrint; }, nullptr,
                           folder));
  EXPECT_EQ(beforePrint, 2);

  // Two receipts in the same second get two files.
  const QStringList files = QDir(folder).entryList({QStringLiteral("receipt-*.pdf")}, QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2);
  for (const QString& name : files) {
    QFile pdf(QDir(folder).filePath(name));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // One page of the template's size (794 x 378 units of 1/96 inch), not a sheet of A4.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    // The MediaBox is in points of 1/72 inch, so 1/96-inch units scale by 72/96 = 0.75: 794 gives
    // 595.5 and 378 gives 283.5, each allowed 1 point of rounding.
    EXPECT_NEAR(box.captured(1).toDouble(), 794 * 0.75, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 378 * 0.75, 1);
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("/Type /Pages\\s[^>]*?/Count (\\d+)")).match(QString::fromLatin1(bytes));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_EQ(pages.captured(1), QStringLiteral("1"));
  }
  ASSERT_EQ(boxes->shown.size(), 2u);
  for (const ui::ShownBox& box : boxes->shown) {
    EXPECT_EQ(box.kind, ui::BoxKind::Info);
    // Each Info box must name the written file by its full path inside the chosen folder.
    EXPECT_TRUE(box.text.contains(folder + QStringLiteral("/receipt-"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral(".pdf")));
  }
}

TEST(PrintReceipt, MissingTemplateIsReportedAndNothingPrinted) {
  test::TempDir dir;
  const QString folder = QString::fromStdString(dir.file("Receipts"));
  test::ScriptedBoxesScope boxes;
  bool hookRan = false;
  EXPECT_FALSE(PrintReceipt(QString::fromStdString(dir.file("Report/PayMoney.rpt")), GetValue(),
                            [&](ReceiptTemplate&) { hookRan = true; }, nullptr, folder));
  EXPECT_FALSE(hookRan);
  // Loading fails before any output starts, so the receipts folder must not have been created.
  EXPECT_FALSE(QDir(folder).exists());
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_TRUE(boxes->shown[0].text.contains(QStringLiteral("PayMoney.rpt")));
}

TEST(PrintReceipt, UnwritableFolderIsAnErrorNotACrash) {
  if (PrinterSetUp()) GTEST_SKIP() << "a printer is set up here";
  test::TempDir dir;
  // A plain file occupies the folder's path, so the folder can be neither created nor written
  // into.
  dir.write("Receipts", "a file where the folder should be");
  test::ScriptedBoxesScope boxes;
  EXPECT_FALSE(PrintReceipt(test::ShippedTemplatePath(), GetValue(), BeforePrint(), nullptr,
                            QString::fromStdString(dir.file("Receipts"))));
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].kind, ui::BoxKind::Error);
  EXPECT_TRUE(boxes->shown[0].text.contains(QStringLiteral("Receipts")));
}

}  // namespace
}  // namespace marlo::receipt
