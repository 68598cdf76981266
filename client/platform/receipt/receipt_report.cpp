/*
 * Holds one loaded template and prints copies of it: load keeps the design, prepare copies it and
 * runs the before-print hook, and render draws that copy scaled from report units to the device.
 */
#include "client/platform/receipt/receipt_report.h"

#include <QFileInfo>
#include <QPainter>

namespace marlo::receipt {

bool ReceiptReport::load(const QString& path) {
  path_ = path;
  LoadedTemplate loaded = LoadTemplate(path);
  loaded_ = loaded.receipt.has_value();
  error_ = loaded.error;
  // A failed load leaves an empty template, not the one loaded before.
  design_ = loaded_ ? std::move(*loaded.receipt) : ReceiptTemplate{};
  return loaded_;
}

ReceiptTemplate ReceiptReport::prepare() const {
  ReceiptTemplate page = design_;
  if (beforePrint_) beforePrint_(page);
  return page;
}

std::optional<std::vector<DrawnObject>> ReceiptReport::render(QPaintDevice& device) const {
  QPainter painter;
  // A device that refuses painting, such as a printer job that did not start, gives nullopt before
  // anything is drawn.
  if (!painter.begin(&device)) return std::nullopt;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const double scale = ReportScale(device);
  painter.scale(scale, scale);
  std::vector<DrawnObject> drawn = DrawReceipt(prepare(), painter, getValue_, QFileInfo(path_).absolutePath());
  // A failing end(), such as a PDF file not written, also gives nullopt.
  if (!painter.end()) return std::nullopt;
  return drawn;
}

}  // namespace marlo::receipt
