// The arithmetic of a paged grid without widgets: which page a paging button
// leads to, which buttons it leaves enabled, the page line and the jump
// box's check. Shared by the record windows and the number page.
#pragma once

#include <QString>

namespace marlo {

enum class PageMode { First, Prior, Next, Last, Jump };

// The page a paging mode asks for (jump: the number typed in the box).
int TargetPage(PageMode mode, int page, int total, int jumpPage);

struct PageButtons {
  bool first = false;
  bool prior = false;
  bool next = false;
  bool last = false;
  friend bool operator==(const PageButtons&, const PageButtons&) = default;
};
PageButtons ButtonsFor(int page, int total);

// A page that can be fetched: 1..total.
inline bool PageInRange(int page, int total) { return page > 0 && page <= total; }

// "总共有 t 页/当前第 p 页"
QString PageLine(int total, int page);
inline const QString kNoPages = QStringLiteral("总共有 0 页/当前第 0 页");

// The jump box on Enter: nothing for an empty box, a refusal for a page
// outside 1..total (or a number too large to be a page), else the page.
struct JumpCheck {
  bool act = false;       // false: do nothing at all
  bool refused = false;   // say kJumpRefused
  int page = 0;
};
JumpCheck CheckJump(const QString& text, int total);
inline const QString kJumpRefused = QStringLiteral("跳转页数要大于零，小于最大页数！");

}  // namespace marlo
