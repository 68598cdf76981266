// A main window on a fresh topupd (small pages) with the record windows
// registered, and the handful of steps every record-window test takes.
#pragma once

#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

#include <string>
#include <vector>

#include "client/records/paged/record_form.h"
#include "client/records/record_windows.h"
#include "main_fixture.h"

namespace marlo::test {

class PagedSetup : public MainSetup {
 public:
  explicit PagedSetup(std::vector<std::string> serverOptions = {"--page-size", "4"})
      : MainSetup("8001", std::move(serverOptions)) {
    RegisterPagedRecordWindows(Windows());
  }

  // Opens the window of an action and returns it.
  TRecordForm* openRecords(const char* action, const char* windowClass) {
    if (!form) open();
    form->OpenActionWindow(QLatin1String(action));
    return qobject_cast<TRecordForm*>(form->singleWindow(QLatin1String(windowClass)));
  }

  template <class W>
  static W* in(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QString label(QWidget* window, const char* name) { return in<QLabel>(window, name)->text(); }
  static void click(QWidget* window, const char* name) { in<QAbstractButton>(window, name)->click(); }
  // The four paging buttons' states: first, prior, next, last.
  static std::vector<bool> pagingButtons(QWidget* window) {
    std::vector<bool> states;
    for (const char* name : {"btnFirst", "btnPrior", "btnNext", "btnLast"})
      states.push_back(in<QPushButton>(window, name)->isEnabled());
    return states;
  }
  // Dates from daysBack days ago to today, then "查  询".
  static void query(TRecordForm* window, int daysBack = 10) {
    in<QDateEdit>(window, "dtpBeginDate")->setDate(QDate::currentDate().addDays(-daysBack));
    click(window, "tbtnSel");
  }
};

}  // namespace marlo::test
