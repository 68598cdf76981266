// Message boxes answered by the test while the window waits: questions and
// inputs are answered by functions called at the moment they are asked (an
// answer may depend on what the server did meanwhile; a question may be
// answered with its default button), and every box is recorded with the
// default button of each question.
#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/platform/message_boxes.h"

namespace marlo::test {

class LiveBoxes final : public ui::BoxResponder {
 public:
  std::vector<ui::ShownBox> shown;
  std::function<ui::ScriptedAnswer(const QString& text)> yes = [](const QString&) { return false; };
  std::function<std::optional<QString>(const QString& caption)> input = [](const QString&) {
    return std::optional<QString>();
  };

  void Inform(ui::BoxKind kind, const QString& caption, const QString& text, QWidget* parent) override;
  bool AskYesNo(const QString& caption, const QString& text, bool noIsDefault, QWidget* parent) override;
  std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& initial, bool password,
                                 QWidget* parent) override;

  QStringList texts() const;
  QStringList captions() const;
  // Whether Yes was the default button of the last question asked with that
  // text; nothing when no such question was asked.
  std::optional<bool> yesWasDefault(const QString& text) const;
  void clear() { shown.clear(); }
};

// Installs a LiveBoxes for the scope of the object.
class BoxScope {
 public:
  BoxScope();
  ~BoxScope();
  BoxScope(const BoxScope&) = delete;
  BoxScope& operator=(const BoxScope&) = delete;
  LiveBoxes* operator->() const { return boxes_; }
  LiveBoxes& operator*() const { return *boxes_; }

 private:
  LiveBoxes* boxes_;
  std::unique_ptr<ui::BoxResponder> previous_;
};

}  // namespace marlo::test
