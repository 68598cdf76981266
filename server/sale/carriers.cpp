/*
 * Looks up carriers in tYYS, finds a mobile number's carrier by its prefix in tYYS_HD, and moves
 * top-up face values in and out of a carrier's float (YEFen). The check and the draw throw
 * Refused, so the handler's transaction rolls back.
 */
#include "server/sale/carriers.h"

#include "server/replies.h"
#include "server/status.h"

namespace marlo::topupd {

std::optional<Carrier> LoadCarrier(Connection& c, int64_t id) {
  Statement& s = c.Prepare(
                       "SELECT MainID, YYSName, IsActive, IsOnline, YEFen, MinJEFen, MaxJEFen "
                       "FROM tYYS WHERE MainID = ?")
                     .BindAll(id);
  if (!s.Step()) return std::nullopt;
  Carrier r;
  r.id = s.Int(0);
  r.name = s.Text(1);
  r.active = s.Int(2) != 0;
  r.online = s.Int(3) != 0;
  r.floatFen = s.Int(4);
  r.minFen = s.Int(5);
  r.maxFen = s.Int(6);
  return r;
}

std::string NumberDigits(std::string_view number) {
  std::string digits;
  for (char ch : number) {
    if (ch >= '0' && ch <= '9') {
      digits += ch;
    } else if (ch != '-' && ch != ' ') {
      // Any other character, such as a plus sign or a letter, empties the whole result instead of
      // being skipped.
      return {};
    }
  }
  return digits;
}

std::optional<Carrier> CarrierOfNumber(Connection& c, std::string_view number) {
  const std::string digits = NumberDigits(number);
  // Only 11-digit numbers that start with 1 are looked up. For 138-1234-5678 the prefix key is
  // 138.
  if (digits.size() != 11 || digits[0] != '1') return std::nullopt;
  auto id = c.QueryInt("SELECT tYYS_MainID FROM tYYS_HD WHERE HD = ?", digits.substr(0, 3));
  if (!id) return std::nullopt;
  return LoadCarrier(c, *id);
}

void CheckCarrierOpen(const std::optional<Carrier>& carrier) {
  if (!carrier || !carrier->active) throw Refused(kCarrierUnsupported, "暂不支持该运营商的缴费！");
  if (!carrier->online) throw Refused(kCarrierDown, "连接该运营商设备失败！");
}

void TakeFloat(Connection& c, int64_t carrierId, int64_t fen) {
  // The guard in WHERE makes the draw all-or-nothing. When the float is short, no row changes and
  // Changes() is 0.
  c.Exec("UPDATE tYYS SET YEFen = YEFen - ?1 WHERE MainID = ?2 AND YEFen >= ?1", fen, carrierId);
  if (c.Changes() != 1) throw Refused(kCarrierShort, "运营商充值账户余额不足！");
}

void ReturnFloat(Connection& c, int64_t carrierId, int64_t fen) {
  c.Exec("UPDATE tYYS SET YEFen = YEFen + ? WHERE MainID = ?", fen, carrierId);
}

}  // namespace marlo::topupd
