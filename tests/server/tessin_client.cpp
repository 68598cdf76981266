/*
 * Helpers that drive topupd through the real client library. Connect pins the fingerprint and
 * opens a new API session, and LogIn sends a login record. The request builders fill records with
 * fixed sample text, so tests choose only the fields that matter. TopUpRequest, ItemRequest and
 * CardRequest also carry a pay digest and a sale sequence taken from one process-wide counter.
 */
#include "tessin_client.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>

#include "common/password_digest.h"

namespace marlo::test {

// The empty folder is a function-local static, so it is created once per process and removed at
// exit. Every call re-points TESSIN_SYSFS_ROOT at it, overwriting any earlier value.
void UseFixedFingerprint() {
  // An empty folder for the whole test process, removed when it ends.
  struct EmptyFolder {
    std::string path;
    EmptyFolder() {
      char pattern[] = "/tmp/topupd-test-sysfs-XXXXXX";
      path = mkdtemp(pattern);
    }
    ~EmptyFolder() { rmdir(path.c_str()); }
  };
  static const EmptyFolder sysfs;
  setenv("TESSIN_SYSFS_ROOT", sysfs.path.c_str(), 1);
}

bool Connect(const TopupdProcess& server) {
  UseFixedFingerprint();
  // Closing first ends any session a previous test left, so InitAPI starts over against this
  // server's main and message ports.
  CloseAPI(true);
  return InitAPI("127.0.0.1", server.mainPort(), 5, server.messagePort());
}

LoginReply LogIn(const std::string& user, const std::string& password, uint8_t* rc) {
  LoginRequest request{};
  request.one = 1;
  SetRaw(request.userNo, user);
  SetFixed(request.passwordDigest, PasswordDigest(user, password, DigestKey::Login));
  LoginReply reply{};
  const uint8_t result = Login(request, &reply);
  // rc may be null, and the reply record is returned whatever Login returns.
  if (rc != nullptr) *rc = result;
  return reply;
}

int32_t NextSaleSeq() {
  // The counter starts at 1000 and is atomic, so the first call gives 1001 and concurrent callers
  // never receive the same value.
  static std::atomic<int32_t> last{1000};
  return ++last;
}

std::string PayDigestOf(const std::string& user, const std::string& payPassword) {
  return PasswordDigest(user, payPassword, DigestKey::Pay);
}

AddMoneyRequest TopUpRequest(const std::string& user, const std::string& number, int32_t fen,
                             uint8_t attempt) {
  AddMoneyRequest r{};
  SetRaw(r.target, number);
  r.amount = fen;
  r.attempt = attempt;
  SetComposedText(r.detail2, "江苏省常州市");
  SetComposedText(r.detail3, "全球通");
  r.kind = 1;
  r.subKind = 1;
  SetRaw(r.payDigest, PayDigestOf(user));
  r.saleSeq = NextSaleSeq();
  return r;
}

// Here kind carries the item id, whereas CardRequest and GoodsRequest put an id into itemId.
AddMoneyRequest ItemRequest(const std::string& user, const std::string& target, int32_t amount,
                            int32_t itemId) {
  AddMoneyRequest r{};
  SetRaw(r.target, target);
  r.amount = amount;
  r.kind = itemId;
  SetRaw(r.payDigest, PayDigestOf(user));
  r.saleSeq = NextSaleSeq();
  return r;
}

AddMoneyRequest CardRequest(const std::string& user, int32_t cardTypeId, int32_t fen, int32_t kind) {
  AddMoneyRequest r{};
  r.itemId = cardTypeId;
  SetComposedText(r.target, "充值卡");
  r.amount = fen;
  r.kind = kind;
  SetRaw(r.payDigest, PayDigestOf(user));
  r.saleSeq = NextSaleSeq();
  return r;
}

// The number card nests an AddMoneyRequest as base with kind 5, the same kind BidRequest uses, and
// adds the plan and customer fields. Unlike the sale builders, it sets no pay digest or sale
// sequence.
AddPhoneNumRequest NumberCardRequest(const std::string& number, int32_t numberId, int32_t priceFen) {
  AddPhoneNumRequest r{};
  SetRaw(r.base.target, number);
  r.base.amount = priceFen;
  SetComposedText(r.base.detail1, "张三");
  SetComposedText(r.base.detail3, "老客户");
  r.base.kind = 5;
  r.numberId = numberId;
  SetComposedText(r.planName, "全球通88元套餐");
  SetRaw(r.idNumber, "320400199001011234");
  SetComposedText(r.address, "常州市天宁区");
  SetRaw(r.contactPhone, "13800000000");
  SetRaw(r.simNumber, "89860000000000000001");
  r.planId = 1;
  return r;
}

AddMoneyRequest BidRequest(const std::string& number, int32_t numberId, int32_t offerFen) {
  AddMoneyRequest r{};
  SetRaw(r.target, number);
  r.amount = offerFen;
  r.kind = 5;
  r.subKind = numberId;
  return r;
}

AddMoneyRequest BusinessRequest(int32_t carrier, int32_t typeId, const std::string& number) {
  AddMoneyRequest r{};
  r.itemId = carrier;
  SetRaw(r.target, number);
  SetRaw(r.detail1, "123456");
  SetComposedText(r.detail2, "流量包");
  SetComposedText(r.detail3, "立即生效");
  r.kind = typeId;
  return r;
}

// The quantity goes into amount scaled by 100, so 2.5 units becomes 250, and the goods id is
// written to both itemId and kind.
AddMoneyRequest GoodsRequest(int32_t goodsId, int32_t holder, int32_t quantityX100) {
  AddMoneyRequest r{};
  r.itemId = goodsId;
  SetComposedText(r.target, "商品");
  r.amount = quantityX100;
  r.kind = goodsId;
  r.subKind = holder;
  return r;
}

FXMoneyRequest ReversalRequest(int32_t recordId, int32_t paidFen) {
  FXMoneyRequest r{};
  r.amount = paidFen;
  r.recordId = recordId;
  return r;
}

// The sub-account's password is the login digest of its own yyzh with kPassword, so it can log in
// like the other test users, and rebateBp goes into rebate unchanged.
AddFXSRequest SubRequest(int32_t id, const std::string& yyzh, int32_t rebateBp) {
  AddFXSRequest r{};
  r.id = id;
  SetRaw(r.yyzh, yyzh);
  SetRaw(r.password, PasswordDigest(yyzh, kPassword, DigestKey::Login));
  SetComposedText(r.xm, "新报亭");
  SetRaw(r.lxdh, "0519-88888888");
  SetComposedText(r.dz, "常州市钟楼区");
  r.rebate = rebateBp;
  r.checkClient = 1;
  SetComposedText(r.dplx, "实体店");
  return r;
}

}  // namespace marlo::test
