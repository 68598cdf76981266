/*
 * Every box goes through one installed BoxResponder. The public functions fill in the default
 * caption and call Installed(), which starts as QtBoxes: real application-modal Qt dialogs, built
 * on the stack, whose exec() waits for the answer. SetBoxResponder swaps in another responder,
 * such as ScriptedBoxes. ScriptedBoxes answers from front-to-back queues and appends each box to
 * shown.
 */
#include "client/platform/message_boxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace marlo::ui {
namespace {

const QString kDefaultCaption = QStringLiteral("系统提示");

// An empty caption always becomes the default, so no box gets a blank title.
QString CaptionOr(const QString& caption) { return caption.isEmpty() ? kDefaultCaption : caption; }

// A box with no parent of its own belongs to the program's active window, so
// it stays above it; every box blocks the whole program until answered.
QWidget* OwnerOr(QWidget* parent) { return parent != nullptr ? parent : QApplication::activeWindow(); }

class QtBoxes final : public BoxResponder {
 public:
  void Inform(BoxKind kind, const QString& caption, const QString& text, QWidget* parent) override {
    // Error gets the critical icon, and every other kind gets the information icon.
    QMessageBox box(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, OwnerOr(parent));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  }

  bool AskYesNo(const QString& caption, const QString& text, bool noIsDefault, QWidget* parent) override {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, OwnerOr(parent));
    // noIsDefault makes No the button that Enter presses.
    box.setDefaultButton(noIsDefault ? QMessageBox::No : QMessageBox::Yes);
    box.setWindowModality(Qt::ApplicationModal);
    // Anything other than Yes, including closing the box, answers false.
    return box.exec() == QMessageBox::Yes;
  }

  std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& initial,
                                 bool password, QWidget* parent) override {
    QInputDialog dialog(OwnerOr(parent));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setWindowModality(Qt::ApplicationModal);
    // A cancel gives nullopt, which stays distinct from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  }
};

std::unique_ptr<BoxResponder>& Installed() {
  // The responder is created on first use.
  static std::unique_ptr<BoxResponder> responder = std::make_unique<QtBoxes>();
  return responder;
}

}  // namespace

std::unique_ptr<BoxResponder> SetBoxResponder(std::unique_ptr<BoxResponder> responder) {
  // A null argument installs a fresh QtBoxes instead of leaving no responder.
  if (!responder) responder = std::make_unique<QtBoxes>();
  // After the swap, the argument holds the previous responder, which goes back to the caller to
  // own or reinstall.
  std::swap(Installed(), responder);
  return responder;
}

void InfoBox(const QString& text, const QString& caption, QWidget* parent) {
  Installed()->Inform(BoxKind::Info, CaptionOr(caption), text, parent);
}

void ErrorBox(const QString& text, const QString& caption, QWidget* parent) {
  Installed()->Inform(BoxKind::Error, CaptionOr(caption), text, parent);
}

bool AskYesNo(const QString& text, bool noIsDefault, const QString& caption, QWidget* parent) {
  return Installed()->AskYesNo(CaptionOr(caption), text, noIsDefault, parent);
}

std::optional<QString> InputBox(const QString& caption, const QString& prompt, const QString& initial, bool password,
                                QWidget* parent) {
  return Installed()->AskText(CaptionOr(caption), prompt, initial, password, parent);
}

// ---- ScriptedBoxes

void ScriptedBoxes::Inform(BoxKind kind, const QString& caption, const QString& text, QWidget*) {
  shown.push_back(ShownBox{kind, caption, text, false, std::nullopt});
}

bool ScriptedBoxes::AskYesNo(const QString& caption, const QString& text, bool noIsDefault, QWidget*) {
  bool yes = false;
  if (!yesAnswers.empty()) {
    // A Default answer is resolved against this question's own default button.
    yes = yesAnswers.front().isYes(noIsDefault);
    yesAnswers.erase(yesAnswers.begin());
  }
  // With the queue empty, the answer is No, and the box is still recorded.
  shown.push_back(ShownBox{BoxKind::Question, caption, text, yes, std::nullopt, !noIsDefault});
  return yes;
}

std::optional<QString> ScriptedBoxes::AskText(const QString& caption, const QString& prompt, const QString&, bool,
                                              QWidget*) {
  std::optional<QString> answer;
  if (!inputs.empty()) {
    answer = inputs.front();
    inputs.erase(inputs.begin());
  }
  // For an input box, the recorded text is the prompt, and answeredYes means an answer was given.
  // A queued nullopt acts as a cancel. The initial text and the password flag are not used.
  shown.push_back(ShownBox{BoxKind::Input, caption, prompt, answer.has_value(), answer});
  return answer;
}

// For input boxes the texts are their prompts.
QStringList ScriptedBoxes::Texts() const {
  QStringList texts;
  for (const ShownBox& box : shown) texts << box.text;
  return texts;
}

}  // namespace marlo::ui
