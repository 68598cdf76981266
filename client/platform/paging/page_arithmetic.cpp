/*
 * The helpers have no state. TargetPage never clamps, so Prior on page 1 gives 0; callers test the
 * result with PageInRange.
 */
#include "client/platform/paging/page_arithmetic.h"

#include <limits>

namespace marlo {

int TargetPage(PageMode mode, int page, int total, int jumpPage) {
  switch (mode) {
    case PageMode::First: return 1;
    case PageMode::Prior: return page - 1;
    case PageMode::Next: return page + 1;
    case PageMode::Last: return total;
    case PageMode::Jump: return jumpPage;
  }
  return page;
}

PageButtons ButtonsFor(int page, int total) {
  PageButtons b;
  // Next and Last need a later page and more than one page.
  b.next = b.last = page < total && total > 1;
  // First and Prior need any page after the first.
  b.first = b.prior = page > 1;
  return b;
}

QString PageLine(int total, int page) {
  return QStringLiteral("总共有 %1 页/当前第 %2 页").arg(total).arg(page);
}

JumpCheck CheckJump(const QString& text, int total) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  bool ok = false;
  // The text parses as a long long, so a number beyond int range is refused instead of being cut
  // down.
  const long long value = trimmed.toLongLong(&ok);
  JumpCheck check;
  check.act = true;
  if (!ok || value <= 0 || value > total || value > std::numeric_limits<int>::max()) {
    check.refused = true;
    return check;
  }
  check.page = static_cast<int>(value);
  return check;
}

}  // namespace marlo
