/*
 * Builds the AddMoney request for one unit of a marketplace order, and turns the server's answer
 * for that unit into the message kept with its row.
 */
#include "client/market/order_topup.h"

namespace marlo {

std::optional<AddMoneyRequest> MarketTopUpRequest(int32_t accountId, const std::string& number,
                                                  const std::string& orderNo, Money face) {
  const std::optional<int32_t> fen = WireFen(face);
  AddMoneyRequest r{};
  // If the amount does not convert to wire fen or either text cannot be set, no request is
  // returned; the fixed fields are filled only after all three succeed.
  if (!fen || !SetText(r.target, number) || !SetText(r.detail1, orderNo)) return std::nullopt;
  r.itemId = 0;
  r.accountId = accountId;
  r.amount = *fen;
  r.attempt = 1;
  r.kind = 1;
  r.subKind = 1;
  return r;
}

std::string MarketTopUpMessage(int returnCode, const AddMoneyReply& reply, const std::string& number) {
  // Return code 7 is checked first and gets its own message. Any other nonzero code fails with the
  // number, and only a zero code leads on to the reply's status.
  if (returnCode == 7) return "命令已发送，请查看交易流水是否有缴费成功！";
  if (returnCode != 0) return "充值失败: " + number;
  switch (reply.status) {
    case 0: return {};
    case 2: return "运营商充值账户余额不足！";
    case 3: return "账户余额不足！";
    case 6: return "暂不支持该运营商的缴费！";
    case 7: return "连接该运营商设备失败！";
    case 8: return "不能重复充值！";
    case 10: return "该帐号不能在此计算机缴费，请与服务商联系！";
    case 30: return "缴费金额不符！";
    // A status with no message of its own keeps its number, e.g. status 5 gives the failure text
    // followed by "5".
    default: return "充值失败！" + std::to_string(reply.status);
  }
}

}  // namespace marlo
