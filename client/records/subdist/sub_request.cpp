#include "client/records/subdist/sub_request.h"

#include <string>
#include <string_view>

#include "common/gbk.h"
#include "common/password_digest.h"
#include "common/text.h"

namespace marlo {

namespace {

constexpr int32_t kFullRebate = 10000;  // 100 %, in hundredths

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

// Writes one text field; false and the refusal when it does not fit.
template <size_t N>
bool Put(char (&field)[N], const QString& text, const char* control, const char* title, SubRefusal* refusal) {
  const auto gbk = ToGbk(text.toStdString());
  if (gbk && gbk->size() < N) {
    SetRaw(field, *gbk);
    return true;
  }
  if (refusal) {
    refusal->control = QLatin1String(control);
    refusal->message = QString::fromUtf8(title) +
                       (gbk ? QStringLiteral("过长，请缩短！") : QStringLiteral("含有无法识别的字符！"));
  }
  return false;
}

SubRefusal RebateRefusal() {
  return SubRefusal{QStringLiteral("返点输入错误，需大于0小于100"), QStringLiteral("edtDiscount")};
}

// The box still shows the digest the row held: nothing was typed there.
bool StoredPassword(const SubFields& f) { return !f.storedPassword.isEmpty() && f.password == f.storedPassword; }

// A typed password longer than the box allows could not be told from a
// digest once stored: it is refused, never sent.
std::optional<SubRefusal> PasswordRefusal(const SubFields& f) {
  if (StoredPassword(f) || f.password.size() <= kTypedPasswordMax) return std::nullopt;
  return SubRefusal{QStringLiteral("分销商密码不能超过%1位！").arg(kTypedPasswordMax), QStringLiteral("edtPW")};
}

}  // namespace

std::optional<SubRefusal> CheckSubFields(const SubFields& f) {
  if (Blank(f.account)) return SubRefusal{QStringLiteral("请输入分销商账号"), QStringLiteral("edtAccount")};
  if (Blank(f.password)) return SubRefusal{QStringLiteral("请输入密码"), QStringLiteral("edtPW")};
  if (Blank(f.xm)) return SubRefusal{QStringLiteral("请输入联系人"), QStringLiteral("edtXM")};
  if (Blank(f.discount)) return SubRefusal{QStringLiteral("请输入返点"), QStringLiteral("edtDiscount")};
  if (!RebateHundredths(f.discount)) return RebateRefusal();
  return PasswordRefusal(f);
}

// The exact decimal reader of amounts takes the first two decimals (a
// percentage in hundredths reads as yuan in fen); the digits after them
// only round.
std::optional<int32_t> RebateHundredths(const QString& text) {
  const std::string typed = text.trimmed().toStdString();
  const size_t point = typed.find('.');
  std::string_view kept = typed;
  std::string_view rest;
  if (point != std::string::npos && typed.size() > point + 3) {
    kept = kept.substr(0, point + 3);
    rest = std::string_view(typed).substr(point + 3);
  }
  if (rest.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const std::optional<Money> hundredths = ParseYuan(kept);
  if (!hundredths) return std::nullopt;
  const bool beyond = rest.find_first_not_of('0') != std::string_view::npos;
  if (hundredths->fen() > kFullRebate || (hundredths->fen() == kFullRebate && beyond)) return std::nullopt;
  const bool roundUp = !rest.empty() && rest.front() >= '5';
  return static_cast<int32_t>(hundredths->fen() + (roundUp ? 1 : 0));
}

// A percentage, not an amount: the list shows it with three decimals.
double RebatePercent(int32_t hundredths) { return hundredths / 100.0; }

std::optional<AddFXSRequest> BuildSubRequest(int32_t id, const SubFields& f, SubRefusal* refusal) {
  const std::optional<int32_t> rebate = RebateHundredths(f.discount);
  const std::optional<SubRefusal> refused = rebate ? PasswordRefusal(f) : RebateRefusal();
  if (refused) {
    if (refusal) *refusal = *refused;
    return std::nullopt;
  }
  AddFXSRequest r{};
  r.id = id;
  const bool texts = Put(r.yyzh, f.account, "edtAccount", "分销商帐号", refusal) &&
                     Put(r.xm, f.xm, "edtXM", "联系人", refusal) && Put(r.lxdh, f.lxdh, "edtLXDH", "联系电话", refusal) &&
                     Put(r.dz, f.dz, "edtDZ", "地址", refusal) &&
                     Put(r.cliSnStr, f.cliSnStr, "edtCliSnStr", "客户端校验码", refusal) &&
                     Put(r.identNo, f.identNo, "edtIdentNo", "身份证", refusal) &&
                     Put(r.frdb, f.frdb, "edtFRDB", "法人代表", refusal) &&
                     Put(r.gszch, f.gszch, "edtGSZCH", "工商注册号", refusal) &&
                     Put(r.dplx, f.dplx, "cmbDPLX", "店铺类型", refusal) &&
                     Put(r.wdweb, f.wdweb, "edtWDWEB", "网店地址", refusal) &&
                     Put(r.qqNum, f.qqNum, "edtQQNum", "QQ号", refusal) &&
                     Put(r.tbNum, f.tbNum, "edtTBNum", "淘宝号", refusal) &&
                     Put(r.msnNum, f.msnNum, "edtMSNNum", "MSN号", refusal) &&
                     Put(r.fxsWeb, f.fxsWeb, "edtFXSWeb", "客户端首页", refusal);
  if (!texts) return std::nullopt;
  if (StoredPassword(f)) {
    if (!Put(r.password, f.password, "edtPW", "分销商密码", refusal)) return std::nullopt;
  } else {
    // The server keeps the account trimmed, and the login digests what the
    // sub-distributor types: the digest is taken over the trimmed account.
    const auto user = ToGbk(f.account.toStdString());
    const auto password = ToGbk(f.password.toStdString());
    if (!password) {
      if (refusal) *refusal = {QStringLiteral("分销商密码含有无法识别的字符！"), QStringLiteral("edtPW")};
      return std::nullopt;
    }
    SetRaw(r.password, PasswordDigest(Trim(user.value_or(std::string())), *password, DigestKey::Login));
  }
  r.rebate = *rebate;
  r.active = f.active ? 1 : 0;
  r.checkClient = f.checkClient ? 1 : 0;
  r.findCustomer = f.findCustomer ? 1 : 0;
  return r;
}

std::optional<FXSAddMoneyRequest> BuildSubTopUp(int32_t accountId, int32_t subId, Money amount, const QString& yyzh,
                                                const QString& note) {
  const std::optional<int32_t> fen = WireFen(amount);
  if (!fen) return std::nullopt;
  FXSAddMoneyRequest r{};
  r.accountId = accountId;
  r.subId = subId;
  r.amount = *fen;
  if (!SetText(r.yyzh, yyzh.toStdString())) return std::nullopt;
  const auto gbk = ToGbk(note.toStdString());
  if (!gbk || gbk->size() >= sizeof r.note) return std::nullopt;
  SetRaw(r.note, *gbk);
  return r;
}

}  // namespace marlo
