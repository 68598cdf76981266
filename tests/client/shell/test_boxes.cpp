/*
 * Records every box the window raises in shown, and answers questions and text prompts by calling
 * the test's yes and input functions at the moment each is asked. BoxScope swaps this responder in
 * for its lifetime and puts the previous one back afterwards.
 */
#include "test_boxes.h"

namespace marlo::test {

void LiveBoxes::Inform(ui::BoxKind kind, const QString& caption, const QString& text, QWidget*) {
  shown.push_back({kind, caption, text, false, std::nullopt});
}

bool LiveBoxes::AskYesNo(const QString& caption, const QString& text, bool noIsDefault, QWidget*) {
  // The scripted answer is resolved against the box's default, and the record keeps the default as
  // yesIsDefault.
  const bool answer = yes(text).isYes(noIsDefault);
  shown.push_back({ui::BoxKind::Question, caption, text, answer, std::nullopt, !noIsDefault});
  return answer;
}

std::optional<QString> LiveBoxes::AskText(const QString& caption, const QString& prompt, const QString&, bool,
                                          QWidget*) {
  // input is keyed by the caption, not the prompt. A cancelled prompt is recorded with answered
  // false and no text.
  std::optional<QString> answer = input(caption);
  shown.push_back({ui::BoxKind::Input, caption, prompt, answer.has_value(), answer});
  return answer;
}

QStringList LiveBoxes::texts() const {
  QStringList t;
  for (const ui::ShownBox& b : shown) t << b.text;
  return t;
}

QStringList LiveBoxes::captions() const {
  QStringList t;
  for (const ui::ShownBox& b : shown) t << b.caption;
  return t;
}

// Searches newest first, so a repeated question reports its latest default.
std::optional<bool> LiveBoxes::yesWasDefault(const QString& text) const {
  for (auto b = shown.rbegin(); b != shown.rend(); ++b)
    if (b->kind == ui::BoxKind::Question && b->text == text) return b->yesIsDefault;
  return std::nullopt;
}

BoxScope::BoxScope() {
  auto boxes = std::make_unique<LiveBoxes>();
  boxes_ = boxes.get();
  // The responder system owns the LiveBoxes until the destructor swaps the previous responder
  // back, which keeps boxes_ valid for the scope.
  previous_ = ui::SetBoxResponder(std::move(boxes));
}

BoxScope::~BoxScope() { ui::SetBoxResponder(std::move(previous_)); }

}  // namespace marlo::test
