// TPager: the paging routine of a grid that the server fills one page at a
// time. It keeps the page number and the page count, enables the four
// paging buttons, writes labPage and takes the jump box (digits, Backspace
// and Enter). The window says how a page is fetched and what a failed fetch
// tells the operator; the record windows and the number page share it.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "client/platform/paging/page_arithmetic.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace marlo {

struct PagingControls {
  QLabel* labPage = nullptr;
  QAbstractButton* btnFirst = nullptr;
  QAbstractButton* btnPrior = nullptr;
  QAbstractButton* btnNext = nullptr;
  QAbstractButton* btnLast = nullptr;
  QLineEdit* edtNum = nullptr;  // the jump box
};

class TPager final : public QObject {
 public:
  // Wires the buttons and the jump box; messages go to window.
  TPager(const PagingControls& controls, QWidget* window);

  // Empties the grid's rows before a page is asked for.
  std::function<void()> closeRows;
  // Loads the page; the library's return code (0: loaded).
  std::function<uint8_t(int page)> fetch;
  // After a failed fetch, before the page state goes to 0 of 0: tells the
  // operator and resets the window's other lines.
  std::function<void(uint8_t returnCode)> fetchFailed;
  // While true (a request of the window is under way) clicks are dropped.
  std::function<bool()> busy;

  int page() const { return page_; }
  int total() const { return total_; }

  // After a count: takes the page count and goes to the first page. False
  // when the page fetch failed.
  bool start(int total);
  // The paging routine. False when the page fetch failed.
  bool go(PageMode mode, int jumpPage = 0);
  // Page and page count 0, the buttons disabled, labPage "总共有 0 页/当前第 0 页".
  void reset();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void click(PageMode mode);
  void jump();
  void setButtons(const PageButtons& buttons);
  bool isBusy() const { return busy && busy(); }

  PagingControls c_;
  QWidget* window_;
  int page_ = 0;
  int total_ = 0;
};

}  // namespace marlo
