// Message boxes answered by the test while the window waits: questions and
// inputs are answered by functions called at the moment they are asked (an
// answer may depend on what the server did meanwhile), and every box is
// recorded.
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
  std::function<bool(const QString& text)> yes = [](const QString&) { return false; };
  std::function<std::optional<QString>(const QString& caption)> input = [](const QString&) {
    return std::optional<QString>();
  };

  void Inform(ui::BoxKind kind, const QString& caption, const QString& text, QWidget* parent) override;
  bool AskYesNo(const QString& caption, const QString& text, bool noIsDefault, QWidget* parent) override;
  std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& initial, bool password,
                                 QWidget* parent) override;

  QStringList texts() const;
  QStringList captions() const;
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
