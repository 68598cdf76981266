// The program's message boxes. Every window asks and tells the operator
// through these functions, never through QMessageBox directly, so that one
// object decides how a box is shown: modal boxes in the program, scripted
// answers in tests (which also read back everything that was shown).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace marlo::ui {

enum class BoxKind { Info, Error, Question, Input };

// One box as it was shown: kind, caption, text, and for a question or input
// the answer given; for a question also which button was its default.
struct ShownBox {
  BoxKind kind;
  QString caption;
  QString text;
  bool answeredYes = false;
  std::optional<QString> input;
  bool yesIsDefault = false;
};

// A scripted answer to a question: Yes, No, or whichever button the question
// makes its default (what Enter would press).
class ScriptedAnswer {
 public:
  // A plain true or false answers Yes or No.
  ScriptedAnswer(bool yes) : kind_(yes ? Kind::Yes : Kind::No) {}  // NOLINT(google-explicit-constructor)
  static ScriptedAnswer Default() { return ScriptedAnswer(Kind::Default); }
  bool isYes(bool noIsDefault) const { return kind_ == Kind::Default ? !noIsDefault : kind_ == Kind::Yes; }

 private:
  enum class Kind { No, Yes, Default };
  explicit ScriptedAnswer(Kind kind) : kind_(kind) {}
  Kind kind_;
};

// Shows boxes. The default responder uses QMessageBox / QInputDialog with the
// information, error and question icons; a test installs a scripted one.
class BoxResponder {
 public:
  virtual ~BoxResponder() = default;
  virtual void Inform(BoxKind kind, const QString& caption, const QString& text, QWidget* parent) = 0;
  virtual bool AskYesNo(const QString& caption, const QString& text, bool noIsDefault, QWidget* parent) = 0;
  virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                         const QString& initial, bool password, QWidget* parent) = 0;
};

// Installs a responder (nullptr restores the default). Returns the previous one.
std::unique_ptr<BoxResponder> SetBoxResponder(std::unique_ptr<BoxResponder> responder);

// The standard boxes; the caption defaults to "系统提示".
void InfoBox(const QString& text, const QString& caption = QString(), QWidget* parent = nullptr);
void ErrorBox(const QString& text, const QString& caption = QString(), QWidget* parent = nullptr);
bool AskYesNo(const QString& text, bool noIsDefault = false, const QString& caption = QString(),
              QWidget* parent = nullptr);
std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& initial = QString(),
                                bool password = false, QWidget* parent = nullptr);

// For tests: answers questions and inputs from a queue and records every box.
// An unexpected question (empty queue) answers No / cancels and is recorded.
class ScriptedBoxes final : public BoxResponder {
 public:
  std::vector<ShownBox> shown;
  std::vector<ScriptedAnswer> yesAnswers;     // consumed front to back
  std::vector<std::optional<QString>> inputs;  // consumed front to back

  void Inform(BoxKind kind, const QString& caption, const QString& text, QWidget* parent) override;
  bool AskYesNo(const QString& caption, const QString& text, bool noIsDefault, QWidget* parent) override;
  std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& initial,
                                 bool password, QWidget* parent) override;
  QStringList Texts() const;  // the texts of every box shown, in order
};

}  // namespace marlo::ui
