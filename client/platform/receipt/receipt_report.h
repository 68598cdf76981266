// One receipt as a window prints it: the template loaded from its file, the
// window's get-value callback and its before-print hook.
//
// Every print works on a fresh copy of the loaded template and runs the
// before-print hook once on that copy, so whatever the hook moves is moved
// once per print, however often the page is drawn.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "client/platform/receipt/receipt_render.h"
#include "client/platform/receipt/receipt_template.h"

class QPaintDevice;
class QWidget;

namespace marlo::receipt {

using BeforePrint = std::function<void(ReceiptTemplate&)>;

class ReceiptReport {
 public:
  // False (and error() says why) when the file is missing or not a template.
  bool load(const QString& path);
  const QString& error() const { return error_; }
  const QString& path() const { return path_; }
  bool loaded() const { return loaded_; }
  const ReceiptTemplate& design() const { return design_; }

  void setGetValue(GetValue getValue) { getValue_ = std::move(getValue); }
  void setBeforePrint(BeforePrint beforePrint) { beforePrint_ = std::move(beforePrint); }

  // The page to print: a copy of the template after the before-print hook.
  ReceiptTemplate prepare() const;

  // Draws the prepared page onto a device (image, picture, printer) from its
  // top left corner, in the device's resolution. Nothing when the device
  // cannot be painted on (a printer that failed to start, a file not written).
  std::optional<std::vector<DrawnObject>> render(QPaintDevice& device) const;

 private:
  QString path_;
  QString error_;
  bool loaded_ = false;
  ReceiptTemplate design_;
  GetValue getValue_;
  BeforePrint beforePrint_;
};

}  // namespace marlo::receipt
