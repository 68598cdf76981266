// Printing a receipt: page 1, one copy, no preview, on the default printer.
// A computer with no printer set up gets a PDF file in a folder beside the
// program instead, and the operator is told where it is.
#pragma once

#include <QString>

#include "client/platform/receipt/receipt_report.h"

class QWidget;

namespace marlo::receipt {

// <program directory>/Report/PayMoney.rpt
QString ReceiptTemplatePath();
// <program directory>/Receipts
QString ReceiptPdfFolder();

struct PrintOutcome {
  bool printed = false;  // on a printer or into the PDF file
  QString pdfFile;       // set when it went to a PDF file
  QString error;         // why nothing was printed
};

// Prints a loaded report without asking anything. The printer comes from the
// printing module beside the program; without it nothing is printed and the
// error names the module.
PrintOutcome PrintReport(const ReceiptReport& report, const QString& pdfFolder = ReceiptPdfFolder());

// What a window does to print its receipt: loads the template, prints, and
// tells the operator through the message boxes about a template it cannot
// use, a failed print or the PDF file written. True when printed.
bool PrintReceipt(const QString& templatePath, GetValue getValue, BeforePrint beforePrint,
                  QWidget* parent = nullptr, const QString& pdfFolder = ReceiptPdfFolder());

}  // namespace marlo::receipt
