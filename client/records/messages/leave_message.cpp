/*
 * Builds and sends AddLeaveMes requests. BuildLeaveMessage converts the title and the trimmed
 * content to GBK and checks them in a fixed order. It writes them into the request only when every
 * check passes. SendLeaveMessage makes the call under a BusyScope. SaleReportMessage, given
 * LeaveMessageReportRow, then decides whether to show a failure text; with no failure, the row's
 * done text is shown.
 */
#include "client/records/messages/leave_message.h"

#include "client/core/sale/sale_report.h"
#include "client/platform/busy_scope.h"
#include "client/platform/message_boxes.h"
#include "common/gbk.h"
#include "tessin/tessin.h"

namespace marlo {

namespace {

// Fits when its GBK bytes leave room for the terminator.
template <size_t N>
bool Fits(const char (&)[N], const std::string& gbk) {
  // N comes from the field's array type, and one byte is kept for the terminator. A char[64] field
  // holds at most 63 GBK bytes.
  return gbk.size() < N;
}

}  // namespace

QString MessageTitle() { return QStringLiteral("留言"); }

QString DepositTitle(const QString& bank, const QString& amount) {
  return bank + QStringLiteral("  预存：") + amount;
}

std::optional<AddLeaveMesRequest> BuildLeaveMessage(int32_t accountId, LeaveMessageType type, const QString& title,
                                                    const QString& content, LeaveMessageError* error) {
  AddLeaveMesRequest request{};
  request.accountId = accountId;
  request.type = static_cast<int32_t>(type);
  const auto titleGbk = ToGbk(title.toStdString());
  const auto contentGbk = ToGbk(content.trimmed().toStdString());
  LeaveMessageError found = LeaveMessageError::None;
  // Title problems are reported before content problems, and readability before length. Only the
  // first problem found is reported.
  if (!titleGbk) {
    found = LeaveMessageError::TitleUnreadable;
  } else if (!Fits(request.title, *titleGbk)) {
    found = LeaveMessageError::TitleTooLong;
  } else if (!contentGbk) {
    found = LeaveMessageError::ContentUnreadable;
  } else if (!Fits(request.content, *contentGbk)) {
    found = LeaveMessageError::ContentTooLong;
  }
  // *error is written on success too, as None.
  if (error) *error = found;
  if (found != LeaveMessageError::None) return std::nullopt;
  SetRaw(request.title, *titleGbk);
  SetRaw(request.content, *contentGbk);
  return request;
}

// The texts of the sales where they agree (the status texts all sales
// share), the message's own elsewhere. Reply offset 4 carries the minutes of
// status 8.
const SaleReportRow& LeaveMessageReportRow() {
  static const SaleReportRow row{SaleMember::Goods,  // not a sale: the member names no call
                                 QStringLiteral("充值失败"),
                                 {},
                                 {2, 3, 6, 7, 10, 20},
                                 RepeatText::Minutes,
                                 QStringLiteral("提交失败！{n}"),
                                 QStringLiteral("命令已发送！"),
                                 {},
                                 QStringLiteral("提交失败: {r}"),
                                 {},
                                 false,
                                 QStringLiteral("提交完成")};
  // This is a function-local static, built on the first call and shared by every later call.
  return row;
}

bool SendLeaveMessage(const AddLeaveMesRequest& request, QWidget* window, std::initializer_list<QWidget*> buttons) {
  AddLeaveMesReply reply{};
  uint8_t rc = 0;
  {
    // The scope ends before any box is shown, so the buttons are back on before the operator reads
    // the result.
    const BusyScope call(window, buttons);
    rc = AddLeaveMes(request, &reply);
  }
  QWidget* parent = window;
  const SaleReportRow& row = LeaveMessageReportRow();
  // Any message here means the server did not take the request. It is shown and false is returned,
  // so the calling dialog stays open.
  if (const auto message = SaleReportMessage(row, {rc, reply.status, reply.value, {}})) {
    ui::InfoBox(message->text, message->caption, parent);
    return false;
  }
  ui::InfoBox(row.doneText, QString(), parent);
  return true;
}

}  // namespace marlo
