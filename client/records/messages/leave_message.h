// A message or a deposit report to the network (AddLeaveMes): the request
// built from the window's texts, and the result told to the operator.
#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

#include "common/records.h"

class QWidget;

namespace marlo {

enum class LeaveMessageType { Message = 0, DepositReport = 1 };

// The title "留言" of an ordinary message.
QString MessageTitle();
// A deposit report's title: the bank, "  预存：" and the amount as typed.
QString DepositTitle(const QString& bank, const QString& amount);

// Which text does not fit the request.
enum class LeaveMessageError { None, TitleUnreadable, TitleTooLong, ContentUnreadable, ContentTooLong };

// The request, or nullopt and *error when the title or the content does not
// fit its field or holds text GBK cannot carry (never cut: a cut deposit
// report would name the wrong amount).
std::optional<AddLeaveMesRequest> BuildLeaveMessage(int32_t accountId, LeaveMessageType type, const QString& title,
                                                    const QString& content, LeaveMessageError* error);

struct SaleReportRow;
// How the outcome of AddLeaveMes is told.
const SaleReportRow& LeaveMessageReportRow();

// Sends the request and tells the outcome; true when the server took it.
// While the request is on its way the window is guarded and the buttons off.
bool SendLeaveMessage(const AddLeaveMesRequest& request, QWidget* window, std::initializer_list<QWidget*> buttons);

}  // namespace marlo
