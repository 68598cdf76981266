// A logged-in main window with the account windows registered, and the
// helpers the account window tests share.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "client/records/record_windows.h"
#include "main_fixture.h"

namespace marlo::test {

class AccountWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAccountWindows(Windows());
    ASSERT_TRUE(s.loggedIn) << s.server.log();
    s.open();
  }

  // Opens the modal window of the action and runs fn in it; false when no
  // dialog came. The window is closed by then unless fn left it open and
  // closed it itself.
  bool inModal(const char* action, const std::function<void(QDialog&)>& fn) {
    OnModal modal([&fn](QWidget* w) {
      auto* dialog = qobject_cast<QDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      fn(*dialog);
    });
    s.form->OpenActionWindow(QString::fromLatin1(action));
    return modal.done();
  }

  static void type(QDialog& d, const char* edit, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(QLatin1String(edit));
    ASSERT_NE(e, nullptr) << edit;
    e->setText(text);
  }
  static void press(QDialog& d, const char* button) {
    auto* b = d.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  static QString focused(QDialog& d) { return d.focusWidget() ? d.focusWidget()->objectName() : QString(); }

  // The agent's balance on the server, fen.
  int32_t balanceFen() const {
    GetJFInfoReply reply{};
    EXPECT_EQ(GetJFInfo(State().AccountID, &reply), 0);
    return reply.balance;
  }

  MainSetup s;
};

}  // namespace marlo::test
