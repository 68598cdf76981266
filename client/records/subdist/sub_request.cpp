#include "client/records/subdist/sub_request.h"

#include <cmath>

#include "common/gbk.h"
#include "common/password_digest.h"

namespace marlo {

namespace {

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

std::optional<double> Rebate(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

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

}  // namespace

std::optional<SubRefusal> CheckSubFields(const SubFields& f) {
  if (Blank(f.account)) return SubRefusal{QStringLiteral("请输入分销商账号"), QStringLiteral("edtAccount")};
  if (Blank(f.password)) return SubRefusal{QStringLiteral("请输入密码"), QStringLiteral("edtPW")};
  if (Blank(f.xm)) return SubRefusal{QStringLiteral("请输入联系人"), QStringLiteral("edtXM")};
  if (Blank(f.discount)) return SubRefusal{QStringLiteral("请输入返点"), QStringLiteral("edtDiscount")};
  const auto rebate = Rebate(f.discount);
  if (!rebate || *rebate < 0 || *rebate > 100)
    return SubRefusal{QStringLiteral("返点输入错误，需大于0小于100"), QStringLiteral("edtDiscount")};
  return std::nullopt;
}

int32_t RebateHundredths(double percent) { return static_cast<int32_t>(std::lround(percent * 100)); }

std::optional<AddFXSRequest> BuildSubRequest(int32_t id, const SubFields& f, SubRefusal* refusal) {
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
  if (f.password.size() > kTypedPasswordMax) {
    if (!Put(r.password, f.password, "edtPW", "分销商密码", refusal)) return std::nullopt;
  } else {
    const auto user = ToGbk(f.account.toStdString());
    const auto password = ToGbk(f.password.toStdString());
    if (!password) {
      if (refusal) *refusal = {QStringLiteral("分销商密码含有无法识别的字符！"), QStringLiteral("edtPW")};
      return std::nullopt;
    }
    SetRaw(r.password, PasswordDigest(user.value_or(std::string()), *password, DigestKey::Login));
  }
  r.rebate = RebateHundredths(Rebate(f.discount).value_or(0));
  r.active = f.active ? 1 : 0;
  r.checkClient = f.checkClient ? 1 : 0;
  r.findCustomer = f.findCustomer ? 1 : 0;
  return r;
}

std::optional<FXSAddMoneyRequest> BuildSubTopUp(int32_t accountId, int32_t subId, double yuan, const QString& yyzh,
                                                const QString& note) {
  FXSAddMoneyRequest r{};
  r.accountId = accountId;
  r.subId = subId;
  r.amount = static_cast<int32_t>(std::lround(yuan * 100));
  if (!SetText(r.yyzh, yyzh.toStdString())) return std::nullopt;
  const auto gbk = ToGbk(note.toStdString());
  if (!gbk || gbk->size() >= sizeof r.note) return std::nullopt;
  SetRaw(r.note, *gbk);
  return r;
}

}  // namespace marlo
