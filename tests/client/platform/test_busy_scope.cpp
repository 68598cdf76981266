#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "client/platform/busy_scope.h"

namespace marlo {
namespace {

// While a call runs its window neither closes nor takes Esc, and its buttons
// are off; afterwards all of that works again.
TEST(BusyScope, WindowRefusesCloseAndEscUntilTheCallEnds) {
  QDialog dialog;
  auto* button = new QPushButton(&dialog);
  dialog.show();
  bool busy = false;
  {
    std::optional<BusyScope> call;
    call.emplace(&dialog, std::initializer_list<QWidget*>{button});
    std::optional<BusyScope> nested;
    nested.emplace(busy, std::initializer_list<QWidget*>{}, &dialog);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(BusyScope::Running(&dialog));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(dialog.close());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    nested.reset();
    EXPECT_FALSE(busy);
    EXPECT_TRUE(BusyScope::Running(&dialog)) << "the outer call still runs";
    EXPECT_FALSE(dialog.close());
  }
  EXPECT_FALSE(BusyScope::Running(&dialog));
  EXPECT_TRUE(button->isEnabled());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace marlo
