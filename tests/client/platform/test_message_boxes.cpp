/*
 * Tests the message box helpers in two ways. With ScriptedBoxes installed through
 * ScriptedBoxesScope, no window opens: each call is recorded in shown with its kind, caption, text
 * and answer, and the answers are taken from the yesAnswers and inputs queues. With the default
 * responder, the real Qt boxes open; WhenModalShown inspects each one and presses a button, then
 * the test checks the icon, caption, buttons, default button and application modality.
 */
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "client/platform/message_boxes.h"
#include "modal.h"
#include "scripted_boxes.h"

namespace marlo::ui {
namespace {

TEST(ScriptedBoxes, RecordsEveryBoxWithCaptionAndAnswers) {
  test::ScriptedBoxesScope boxes;
  // The queues are used in call order. Once a queue is empty, a question answers No and an input
  // box cancels, as the second AskYesNo and second InputBox show.
  boxes->yesAnswers = {true};
  boxes->inputs = {QStringLiteral("1234")};

  InfoBox(QStringLiteral("充值成功！"));
  ErrorBox(QStringLiteral("连接失败"), QStringLiteral("错误"));
  EXPECT_TRUE(AskYesNo(QStringLiteral("是否打印收据?")));
  EXPECT_FALSE(AskYesNo(QStringLiteral("再问一次?"), true));  // queue empty: No
  EXPECT_EQ(InputBox(QStringLiteral("密码"), QStringLiteral("请输入："), QString(), true), QStringLiteral("1234"));
  EXPECT_EQ(InputBox(QStringLiteral("密码"), QStringLiteral("再输入：")), std::nullopt);  // cancelled

  ASSERT_EQ(boxes->shown.size(), 6u);
  EXPECT_EQ(boxes->Texts(), (QStringList{"充值成功！", "连接失败", "是否打印收据?", "再问一次?", "请输入：", "再输入："}));
  // Calls made without a caption record the shared default caption, while the error box and the
  // input boxes keep the caption they were given.
  const BoxKind kinds[] = {BoxKind::Info, BoxKind::Error, BoxKind::Question, BoxKind::Question, BoxKind::Input,
                           BoxKind::Input};
  const char* captions[] = {"系统提示", "错误", "系统提示", "系统提示", "密码", "密码"};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(boxes->shown[i].kind, kinds[i]) << i;
    EXPECT_EQ(boxes->shown[i].caption, QString::fromUtf8(captions[i])) << i;
  }
  EXPECT_TRUE(boxes->shown[2].answeredYes);
  EXPECT_FALSE(boxes->shown[3].answeredYes);
  EXPECT_EQ(boxes->shown[4].input, QStringLiteral("1234"));
  EXPECT_FALSE(boxes->shown[5].input.has_value());
}

// A question can be answered with its default button, and each question
// records which button that was.
TEST(ScriptedBoxes, AnswersTheDefaultButtonAndRecordsIt) {
  test::ScriptedBoxesScope boxes;
  // ScriptedAnswer::Default() answers with the default button: Yes when the second argument is
  // left out, No when it is true. A plain bool answers regardless of which button is the default.
  boxes->yesAnswers = {ScriptedAnswer::Default(), ScriptedAnswer::Default(), false, true};
  EXPECT_TRUE(AskYesNo(QStringLiteral("Yes 默认")));
  EXPECT_FALSE(AskYesNo(QStringLiteral("No 默认"), true));
  EXPECT_FALSE(AskYesNo(QStringLiteral("答否"), false));
  EXPECT_TRUE(AskYesNo(QStringLiteral("答是"), true));
  ASSERT_EQ(boxes->shown.size(), 4u);
  const bool yesDefault[] = {true, false, true, false};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(boxes->shown[i].yesIsDefault, yesDefault[i]) << i;
}

// SetBoxResponder swaps in the given responder and returns the one it replaced, so putting the
// original back returns the scripted one.
TEST(ScriptedBoxes, InstallingReturnsThePreviousResponder) {
  auto first = std::make_unique<ScriptedBoxes>();
  ScriptedBoxes* firstRaw = first.get();
  std::unique_ptr<BoxResponder> original = SetBoxResponder(std::move(first));
  ASSERT_NE(original, nullptr);
  std::unique_ptr<BoxResponder> back = SetBoxResponder(std::move(original));
  EXPECT_EQ(back.get(), firstRaw);
  // nullptr puts a default responder in and hands back what was there.
  std::unique_ptr<BoxResponder> restored = SetBoxResponder(nullptr);
  // Passing nullptr installs a default responder that is not the scripted one. Putting restored
  // back then returns that default, and it is dropped.
  EXPECT_NE(dynamic_cast<ScriptedBoxes*>(restored.get()), firstRaw);
  SetBoxResponder(std::move(restored));
}

// The real boxes: icon, caption, buttons and default button as the operator
// sees them, application-modal.
struct ShownMessage {
  // These defaults remain if the handler never runs, so the checks below fail instead of matching
  // by chance.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption, text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  Qt::WindowModality modality = Qt::NonModal;
};

// Each case queues a handler that copies what the box shows into the shared ShownMessage and then
// presses the case's button. The shared_ptr keeps that record reachable from the queued copy of
// the lambda.
TEST(QtBoxes, ShowIconsCaptionsAndDefaultButtons) {
  struct Case {
    const char* what;
    std::function<bool()> show;
    QMessageBox::StandardButton press;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    bool result;
  };
  const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
  const std::vector<Case> cases = {
      {"info", [] { InfoBox(QStringLiteral("导出完毕！")); return true; }, QMessageBox::Ok,
       QMessageBox::Information, QMessageBox::Ok, QMessageBox::NoButton, true},
      {"error", [] { ErrorBox(QStringLiteral("导出完毕！")); return true; }, QMessageBox::Ok, QMessageBox::Critical,
       QMessageBox::Ok, QMessageBox::NoButton, true},
      {"yes default", [] { return AskYesNo(QStringLiteral("导出完毕！")); }, QMessageBox::Yes,
       QMessageBox::Question, yesNo, QMessageBox::Yes, true},
      {"no default", [] { return AskYesNo(QStringLiteral("导出完毕！"), true); }, QMessageBox::No,
       QMessageBox::Question, yesNo, QMessageBox::No, false},
  };
  for (const Case& c : cases) {
    auto shown = std::make_shared<ShownMessage>();
    test::WhenModalShown([shown, press = c.press](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      *shown = ShownMessage{box->icon(), box->windowTitle(), box->text(), box->standardButtons(),
                            box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton,
                            box->windowModality()};
      box->button(press)->click();
    });
    EXPECT_EQ(c.show(), c.result) << c.what;
    EXPECT_EQ(shown->icon, c.icon) << c.what;
    EXPECT_EQ(shown->caption, QStringLiteral("系统提示")) << c.what;
    EXPECT_EQ(shown->text, QStringLiteral("导出完毕！")) << c.what;
    EXPECT_EQ(shown->buttons, c.buttons) << c.what;
    // Info and error boxes expect NoButton here, so their default button is left unchecked.
    if (c.defaultButton != QMessageBox::NoButton) {
      EXPECT_EQ(shown->defaultButton, c.defaultButton) << c.what;
    }
    EXPECT_EQ(shown->modality, Qt::ApplicationModal) << c.what;
  }
}

// A true fourth argument makes the input dialog echo as a password. Accepting returns the text,
// and rejecting returns nullopt even though a preset text was given.
TEST(QtBoxes, InputBoxReturnsTheTextOrNothingWhenCancelled) {
  test::WhenModalShown([](QWidget* modal) {
    auto* dialog = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("验证"));
    dialog->setTextValue(QStringLiteral("a1b2"));
    dialog->accept();
  });
  EXPECT_EQ(InputBox(QStringLiteral("验证"), QStringLiteral("支付密码："), QString(), true), QStringLiteral("a1b2"));

  test::WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(InputBox(QString(), QStringLiteral("备注："), QStringLiteral("x")), std::nullopt);
}

}  // namespace
}  // namespace marlo::ui
