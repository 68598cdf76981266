/*
 * Fills a new database with demonstration data over one connection: settings, carriers with their
 * segment lists, cities, catalogs and card stock, accounts with opening deposits, numbers and
 * goods for sale, then a backdated history of sales, refunds, transfers and messages. SeedDemo
 * fixes the order. Accounts look up their parents by login, sales need accounts and carriers, and
 * the history rewrites the times of records it has just booked. Times are built from second
 * offsets given to SeedTimeText. DemoNotes turns the seeded logins and cards into lines of text.
 */
#include "server/db/demo_seed.h"

#include <cstdio>
#include <string_view>

#include "common/password_digest.h"
#include "server/clock.h"
#include "server/db/config.h"
#include "server/db/demo_seed_stock.h"
#include "server/db/demo_seed_windows.h"
#include "server/sale/accounts.h"
#include "server/sale/carriers.h"
#include "server/sale/deposits.h"
#include "server/sale/ledger.h"

namespace marlo::topupd {

namespace {

// Amounts are stored in fen; kYuan converts whole yuan, so 5000 yuan becomes 500000.
constexpr int64_t kYuan = 100;

// floatYuan becomes the carrier's YEFen in fen. segments is a comma-separated list, and each entry
// becomes one tYYS_HD row.
struct CarrierSeed {
  int id;
  const char* name;
  int64_t floatYuan;
  const char* segments;
};

constexpr CarrierSeed kCarriers[] = {
    {1, "中国移动", 1000000,
     "134,135,136,137,138,139,147,150,151,152,157,158,159,172,178,182,183,184,187,188,195,197,198"},
    {2, "中国联通", 500000, "130,131,132,145,155,156,166,167,171,175,176,185,186,196"},
    {3, "中国电信", 200000, "133,149,153,173,174,177,180,181,189,190,191,193,199"},
};

// rebateBp goes to DiscountBP, and the flags map one to one onto permission columns. role is only
// text for DemoNotes.
struct AccountSeed {
  const char* user;
  const char* parent;  // nullptr: an agent
  const char* name;
  int64_t openingYuan;
  int rebateBp;
  bool manageSub, reverse, queryCustomer, autoDeliver, needCode;
  const char* role;
};

// Parents come before their sub-distributors because SeedAccounts looks each parent up by login
// before it inserts the child.
constexpr AccountSeed kAccounts[] = {
    {"8001", nullptr, "常州天宁营业厅", 5000, 50, true, true, true, true, false,
     "agent with sub-distributors, reversal, customer look-up and marketplace delivery"},
    {"8002", nullptr, "武进湖塘便利店", 2000, 30, false, false, false, false, true,
     "agent; a new computer needs a verification code (printed in this log)"},
    {"800101", "8001", "天宁一号报亭", 800, 20, false, true, false, false, false,
     "sub-distributor of 8001"},
    {"800102", "8001", "天宁二号报亭", 300, 10, false, false, false, false, false,
     "sub-distributor of 8001"},
    {"8009", nullptr, "已停用网点", 100, 0, false, false, false, false, false,
     "disabled account (login result 2)"},
};

void SeedCarriers(Connection& c) {
  for (const CarrierSeed& k : kCarriers) {
    c.Exec("INSERT INTO tYYS(MainID, YYSName, YEFen) VALUES(?, ?, ?)", k.id, k.name,
           k.floatYuan * kYuan);
    // Splits the list without copying. Each pass inserts the text before the next comma, and npos
    // after the last entry ends the loop, so "130,131" yields 130 and then 131.
    std::string_view rest = k.segments;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      c.Exec("INSERT INTO tYYS_HD(HD, tYYS_MainID) VALUES(?, ?)", rest.substr(0, comma), k.id);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
  // Only city 1 is marked local.
  c.Exec("INSERT INTO tCity(MainID, CityName, IsLocal) VALUES "
         "(1, '常州', 1), (2, '南京', 0), (3, '苏州', 0), (4, '江苏省内', 0), (5, '江苏省外', 0)");
}

void SeedCatalogs(Connection& c) {
  // Trade kinds get fixed MainIDs, which later sales use as itemId, as the bill in SeedHistory
  // does with 1.
  c.Exec("INSERT INTO tTradeKind(MainID, KindName, Type, IsActive, BZ, KindMemo, Unit, "
         "CusPriceFen, SXFFen) VALUES "
         "(1, '常州电费', 2, 1, '代缴常州供电公司电费，户号见电费单', '', '元', 0, 100), "
         "(2, '常州水费', 2, 1, '代缴常州通用自来水公司水费', '', '元', 0, 100), "
         "(3, '天然气费', 2, 1, '代缴港华燃气费', '', '元', 0, 0), "
         "(4, '有线电视费', 2, 0, '暂停受理', '', '元', 0, 0), "
         "(11, 'QQ会员', 3, 1, '', '开通QQ会员，按月计', '月', 1000, 0), "
         "(12, 'QQ黄钻', 3, 1, '', 'QQ空间黄钻贵族，按月计', '月', 1000, 0), "
         "(13, 'Q币', 3, 1, '', '腾讯Q币直充', '个', 100, 0)");
  // JEXZ lists face values in yuan as text. The stock below covers only some of them; type 2 gets
  // 50-yuan cards but no 100-yuan ones.
  c.Exec("INSERT INTO tCardType(MainID, CardTypeName, CardKind, JEXZ, BZ, tYYS_MainID) VALUES "
         "(1, '移动充值卡', 0, '30,50,100', '中国移动全国通用充值卡', 1), "
         "(2, '联通充值卡', 0, '50,100', '中国联通全国通用充值卡（100元面值缺货）', 2), "
         "(3, '盛大游戏点卡', 1, '10,30', '盛大一卡通', 0), "
         "(4, '网易一卡通', 1, '15,30', '网易游戏点卡', 0)");
  struct Stock { int type; int yuan; int count; };
  // Each entry gives card type, face value in yuan and a count, for 34 cards in all.
  constexpr Stock kStock[] = {{1, 30, 5}, {1, 50, 5}, {1, 100, 5}, {2, 50, 3},
                              {3, 10, 5}, {3, 30, 5}, {4, 15, 3}, {4, 30, 3}};
  // serial keeps counting across all entries, so every number and password differs. The first
  // 30-yuan card of type 1 gets CardNo C01030000001.
  int serial = 1;
  for (const Stock& s : kStock) {
    for (int i = 0; i < s.count; ++i, ++serial) {
      char no[32];
      char pw[32];
      std::snprintf(no, sizeof no, "C%02d%03d%06d", s.type, s.yuan, serial);
      std::snprintf(pw, sizeof pw, "%04d%06d%08d", s.type * 1000 + s.yuan, serial,
                    (serial * 7919) % 100000000);
      c.Exec("INSERT INTO tCardStock(tCardType_MainID, CardMoneyFen, CardNo, PW) VALUES(?, ?, ?, ?)",
             s.type, s.yuan * kYuan, no, pw);
    }
  }
  c.Exec("INSERT INTO tYYSTC(MainID, tYYS_MainID, TCName, BZ) VALUES "
         "(1, 1, '全球通88元套餐', '含国内通话300分钟、流量2G'), "
         "(2, 1, '动感地带18元套餐', '含短信200条、流量500M'), "
         "(3, 2, '沃4G 76元套餐', '含国内通话200分钟、流量3G'), "
         "(4, 3, '天翼畅享129元套餐', '含国内通话500分钟、流量10G')");
  c.Exec("INSERT INTO tSJYELX(MainID, tYYS_MainID, YWMC, MS, JGFen, IsActive) VALUES "
         "(1, 1, '流量包10元100M', '当月有效，次月自动续订', 1000, 1), "
         "(2, 1, '来电显示', '来电号码显示功能，按月收费', 500, 1), "
         "(3, 2, '流量包20元1G', '当月有效', 2000, 1), "
         "(4, 3, '流量包30元2G', '当月有效', 3000, 1), "
         "(5, 3, '彩铃', '已停办', 500, 0)");
  c.Exec("INSERT INTO tBank(MainID, BankName) VALUES (1, '工商银行'), (2, '农业银行'), "
         "(3, '建设银行'), (4, '中国银行'), (5, '交通银行'), (6, '招商银行'), (7, '邮政储蓄'), "
         "(8, '支付宝')");
  // Creates ten deposit cards: CZK0001 to CZK0005 worth 100 yuan and CZK0006 to CZK0010 worth 500
  // yuan, all with one password.
  for (int i = 1; i <= 10; ++i) {
    char no[16];
    std::snprintf(no, sizeof no, "CZK%04d", i);
    c.Exec("INSERT INTO tCZK(CardNo, CardPW, MZFen) VALUES(?, '888888', ?)", no,
           (i <= 5 ? 100 : 500) * kYuan);
  }
}

// The login must already exist, because the optional is dereferenced without a check.
int64_t IdOf(Connection& c, const char* user) {
  return *c.QueryInt("SELECT MainID FROM tJMYH WHERE YYZH = ?", user);
}

void SeedAccounts(Connection& c) {
  for (const AccountSeed& a : kAccounts) {
    // Agents get parent 0; a sub-distributor's parent is found by login.
    const int64_t parent = a.parent != nullptr ? IdOf(c, a.parent) : 0;
    // Both passwords are the shared demo ones, each digested with the login and its own DigestKey.
    // Only 8009 is inserted inactive. The expiry is a year ahead, cut to its first 10 characters,
    // and the creation time is 30 days back.
    c.Exec("INSERT INTO tJMYH(ParMainID, YYZH, PW, PayPW, XM, LXDH, DZ, IsActive, DiscountBP, "
           "IsNeedYZM, CanReverse, IsHaveFindCus, CanAutoDeliver, CanManageSub, CXNum, "
           "EndDateTime, CreateTime) VALUES(?, ?, ?, ?, ?, '0519-86000000', '江苏省常州市', ?, ?, ?, "
           "?, ?, ?, ?, 100, ?, ?)",
           parent, a.user, PasswordDigest(a.user, kDemoPassword, DigestKey::Login),
           PasswordDigest(a.user, kDemoPayPassword, DigestKey::Pay), a.name,
           std::string_view(a.user) == "8009" ? 0 : 1, a.rebateBp, a.needCode ? 1 : 0,
           a.reverse ? 1 : 0, a.queryCustomer ? 1 : 0, a.autoDeliver ? 1 : 0,
           a.manageSub ? 1 : 0, SeedTimeText(365LL * 86400).substr(0, 10),
           SeedTimeText(-30LL * 86400));
    // Opening balances go through BookDeposit, so each leaves a kOpeningDeposit record that
    // SeedHistory later backdates.
    BookDeposit(c, IdOf(c, a.user), a.openingYuan * kYuan, kOpeningDeposit, "开户存款", "");
  }
}

void SeedNumbersAndGoods(Connection& c) {
  const int64_t a = IdOf(c, "8001");
  const int64_t b = IdOf(c, "8002");
  struct NumberSeed {
    const char* number;
    int yuan;
    int kind;
    int64_t holder;
    int carrier;
    const char* plan;
    bool auction;
    const char* sim;
    int state;
  };
  // Holder 0 is used for numbers that no account holds; the two kind-1 numbers belong to 8001 and
  // 8002. Auction numbers get a label, IsJP 1 and an end time two days ahead. Only the last number
  // has State 1.
  const NumberSeed numbers[] = {
      {"13961234567", 100, 0, 0, 1, "全球通88元套餐", false, "", 0},
      {"13961238888", 888, 0, 0, 1, "全球通88元套餐", true, "", 0},
      {"13961230000", 300, 0, 0, 1, "", true, "", 0},
      {"15861235678", 50, 0, 0, 1, "动感地带18元套餐", false, "89860012345678901234", 0},
      {"13961231111", 200, 1, a, 1, "", false, "", 0},
      {"13961232222", 200, 1, b, 1, "", false, "", 0},
      {"18661236666", 600, 0, 0, 2, "沃4G 76元套餐", true, "", 0},
      {"18661234321", 80, 0, 0, 2, "", false, "", 0},
      {"18961235555", 500, 0, 0, 3, "天翼畅享129元套餐", false, "", 0},
      {"18961230101", 60, 0, 0, 3, "", false, "", 1},
  };
  const std::string auctionEnd = SeedTimeText(2LL * 86400);
  for (const NumberSeed& n : numbers) {
    // ?6 reuses the carrier parameter to copy YYSName from tYYS. The plain ? after it continue at
    // 7, so the arguments still line up in order.
    c.Exec("INSERT INTO tPhoneNum(PhoneNum, YPriceFen, PriceFen, PhoneKind, tJMYH_MainID, "
           "tYYS_MainID, YYSName, PhoneType, BZ, IsJP, JPEndTime, SIMNO, State) "
           "VALUES(?, ?, ?, ?, ?, ?, (SELECT YYSName FROM tYYS WHERE MainID = ?6), ?, ?, ?, ?, ?, ?)",
           n.number, n.yuan * kYuan, n.yuan * kYuan, n.kind, n.holder, n.carrier, n.plan,
           n.auction ? "竞拍中" : "", n.auction ? 1 : 0, n.auction ? auctionEnd : std::string(),
           n.sim, n.state);
  }
  // ?1 and ?2 let five rows share two bound ids: three goods for 8001 and two public ones for
  // 8002.
  c.Exec("INSERT INTO tGood(tJMYH_MainID, GoodType, GoodNo, GoodName, GoodPP, GoodGG, GoodPJ, "
         "GoodColor, GoodUnit, NumX100, GoodBXNX, GoodBZQ, GoodHYFen, GoodSailFen, GoodDBFen, "
         "GoodPFFen, GoodBZ, IsGoodPub) VALUES "
         "(?1, 0, 'SJ001', '诺基亚5230', '诺基亚', '5230', '触屏 GPS', '黑色', '台', 500, '1年', '', "
         "85000, 99900, 80000, 82000, '', 0), "
         "(?1, 0, 'SJ002', '华为C8500', '华为', 'C8500', '天翼3G', '白色', '台', 300, '1年', '', "
         "62000, 69900, 58000, 60000, '', 0), "
         "(?1, 1, 'PJ001', '手机充电器', '品胜', '通用5V', '', '白色', '个', 2000, '半年', '', "
         "1500, 2500, 1200, 1300, '', 0), "
         "(?2, 1, 'PJ101', '手机贴膜', '屏霸', '通用', '', '透明', '张', 10000, '', '', "
         "300, 1000, 200, 250, '公共商品', 1), "
         "(?2, 0, 'SJ101', '三星I9000', '三星', 'I9000', '安卓 WIFI', '黑色', '台', 200, '1年', '', "
         "320000, 359900, 300000, 310000, '公共商品', 1)",
         a, b);
  SeedStock(c, a, b);
}

// Books a sale as if made secondsAgo, done or failed by the carrier.
void HistorySale(Connection& c, const char* user, Sale sale, int64_t secondsAgo,
                 std::string_view outcome = "done") {
  // A kind-0 sale first takes its face value from the carrier's float. The sale is then booked for
  // the account loaded by login, and its JFRQ is overwritten with the backdated time.
  const Account account = *LoadAccount(c, IdOf(c, user));
  if (sale.saleKind == 0) TakeFloat(c, sale.carrierId, sale.faceFen);
  const Booking b = BookSale(c, account, sale);
  const std::string when = SeedTimeText(-secondsAgo);
  c.Exec("UPDATE tJFRecord SET JFRQ = ? WHERE MainID = ?", when, b.recordId);
  // failed books a return with 3, marks the sale Type -1 and dates the refund one minute after the
  // sale. reversed books a return with 1, sets IsFX and dates it ten minutes later. Any other
  // outcome leaves the sale as booked.
  if (outcome == "failed") {
    const Booking r = BookReturn(c, b.recordId, 3, "失败退款", "充值失败退款");
    c.Exec("UPDATE tJFRecord SET Type = -1 WHERE MainID = ?", b.recordId);
    c.Exec("UPDATE tJFRecord SET JFRQ = ? WHERE MainID = ?", SeedTimeText(-secondsAgo + 60),
           r.recordId);
  } else if (outcome == "reversed") {
    const Booking r = BookReturn(c, b.recordId, 1, "返销",
                                 "返销流水 " + std::to_string(b.recordId));
    c.Exec("UPDATE tJFRecord SET IsFX = 1 WHERE MainID = ?", b.recordId);
    c.Exec("UPDATE tJFRecord SET JFRQ = ? WHERE MainID = ?", SeedTimeText(-secondsAgo + 600),
           r.recordId);
  }
}

// Builds a kind-0 sale in city 1; only carrier 1 gets a card type text.
Sale TopUp(const char* number, int yuan, int carrier, const char* carrierName) {
  Sale s;
  s.saleKind = 0;
  s.typeName = "话费充值";
  s.faceFen = yuan * kYuan;
  s.carrierId = carrier;
  s.carrierName = carrierName;
  s.cityId = 1;
  s.cityName = "常州";
  s.target = number;
  s.cardGsd = "江苏省常州市";
  s.cardType = carrier == 1 ? "全球通" : "";
  return s;
}

void SeedHistory(Connection& c) {
  constexpr int64_t kDay = 86400;
  HistorySale(c, "8001", TopUp("13912345678", 100, 1, "中国移动"), 3 * kDay);
  HistorySale(c, "8001", TopUp("13812345670", 50, 1, "中国移动"), 3 * kDay - 3600);
  HistorySale(c, "8001", TopUp("18612345679", 30, 2, "中国联通"), 2 * kDay);
  HistorySale(c, "8001", TopUp("13312345674", 50, 3, "中国电信"), 2 * kDay - 600, "failed");
  HistorySale(c, "8001", TopUp("13912340001", 20, 1, "中国移动"), kDay, "reversed");
  HistorySale(c, "800101", TopUp("15012345678", 100, 1, "中国移动"), kDay - 7200);
  HistorySale(c, "800101", TopUp("18912345670", 50, 3, "中国电信"), kDay - 3600);
  // A kind-6 sale of trade kind 1 for 234.56 yuan plus a 1-yuan fee, with the account number as
  // both target and payAccount.
  Sale bill;
  bill.saleKind = 6;
  bill.typeName = "代缴费";
  bill.faceFen = 23456;
  bill.feeFen = 100;
  bill.itemId = 1;
  bill.kindName = "常州电费";
  bill.target = bill.payAccount = "0512345678";
  HistorySale(c, "8001", bill, 2 * kDay - 3000);
  Sale card;
  card.saleKind = 9;
  card.typeName = "充值卡";
  card.faceFen = 50 * kYuan;
  card.target = card.cardTypeName = "移动充值卡";
  card.cardKind = 0;
  card.cardMoneyFen = 50 * kYuan;
  // Takes the unsold 50-yuan card of type 1 with the lowest MainID. The unchecked Step relies on
  // kStock having created five such cards.
  Statement& stock = c.Prepare(
                          "SELECT MainID, CardNo, PW FROM tCardStock WHERE tCardType_MainID = 1 "
                          "AND CardMoneyFen = ? AND State = 0 ORDER BY MainID LIMIT 1")
                        .BindAll(card.cardMoneyFen);
  stock.Step();
  const int64_t stockId = stock.Int(0);
  card.cardNo = stock.Text(1);
  card.cardPw = stock.Text(2);
  HistorySale(c, "8001", card, kDay - 1800);
  // max(MainID) links the stock row to the card sale, because nothing is booked between
  // HistorySale and this update.
  c.Exec("UPDATE tCardStock SET State = 1, SoldTime = ?, tJFRecord_MainID = "
         "(SELECT max(MainID) FROM tJFRecord) WHERE MainID = ?",
         SeedTimeText(-kDay + 1800), stockId);
  // Both 8002 sales get the same backdated time.
  for (const Sale& s : {TopUp("13912345678", 50, 1, "中国移动"), TopUp("18612340002", 100, 2, "中国联通")}) {
    HistorySale(c, "8002", s, kDay + 5000);
  }
  // Money moved to a sub-distributor, and a deposit card used.
  const int64_t a = IdOf(c, "8001");
  const int64_t sub = IdOf(c, "800101");
  // A transfer is two deposits with opposite signs: 8001 loses 200 yuan and 800101 gains it, both
  // of kind kSubTransfer.
  BookDeposit(c, a, -200 * kYuan, kSubTransfer, "给下级充值", "800101");
  BookDeposit(c, sub, 200 * kYuan, kSubTransfer, "上级充值", "");
  // Backdating by kind rewrites every record of that kind, so both transfer halves share one time
  // and all opening deposits end up 30 days back.
  c.Exec("UPDATE tCZRecord SET CZRQ = ? WHERE CZKind = ?", SeedTimeText(-2 * kDay - 1200),
         static_cast<int>(kSubTransfer));
  c.Exec("UPDATE tCZRecord SET CZRQ = ? WHERE CZKind = ?", SeedTimeText(-30 * kDay),
         static_cast<int>(kOpeningDeposit));

  // ?1 to ?3 serve both message rows: the account, the leave time and the reply an hour later.
  c.Exec("INSERT INTO tLeaveMes(tJMYH_MainID, MesType, MesTitle, LeaveMes, HFMes, LeaveTime, "
         "HFTime) VALUES "
         "(?1, 0, '留言', '请问联通100元充值卡什么时候到货？', '预计下周到货，请留意公告。', ?2, ?3), "
         "(?1, 1, '工商银行  预存：1000', '已转账，请查收', '已到账，谢谢。', ?2, ?3)",
         a, SeedTimeText(-2 * kDay), SeedTimeText(-2 * kDay + 3600));
  c.Exec("INSERT INTO tMesInfo(tJMYH_MainID, MesTitle, MesContent, SendTime) VALUES "
         "(0, '系统通知', '本周六凌晨2点至4点系统维护，期间暂停充值业务。', ?)",
         SeedTimeText(-kDay));
}

}  // namespace

void SeedDemo(Connection& c) {
  // Each URL key below is written with an empty value, so it has a row. The seeding steps then run
  // in dependency order, with the demo windows last.
  WriteConfig(c, "Demo", "1");
  WriteConfig(c, "Bulletin", "欢迎使用演示网络：本网络的全部数据均为演示数据。");
  for (const char* key : {"HomeURL", "PickNumURL", "OAURL", "TBAddURL", "PPAddURL", "WaterURL",
                          "PowerURL"}) {
    WriteConfig(c, key, "");
  }
  SeedCarriers(c);
  SeedCatalogs(c);
  SeedAccounts(c);
  SeedNumbersAndGoods(c);
  SeedHistory(c);
  SeedDemoWindows(c);
}

// Produces one line per seeded account with its passwords and role, then the card and carrier
// hints, then the window notes.
std::vector<std::string> DemoNotes() {
  std::vector<std::string> notes;
  for (const AccountSeed& a : kAccounts) {
    notes.push_back(std::string("demo login ") + a.user + " (" + a.name + ") password " + kDemoPassword +
                    " pay password " + kDemoPayPassword + ": " + a.role);
  }
  notes.push_back("demo deposit cards CZK0001-CZK0005 (100 yuan) and CZK0006-CZK0010 (500 yuan), "
                  "card password 888888");
  notes.push_back("demo carrier: top-ups of numbers ending in the --carrier-fail-digit fail and "
                  "are refunded");
  for (std::string& note : DemoWindowNotes()) notes.push_back(std::move(note));
  return notes;
}

}  // namespace marlo::topupd
