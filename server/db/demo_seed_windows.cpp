/*
 * Fills the demo windows that sales alone leave empty: customers, two of today's top-ups, a number
 * sale and a data-service sale, parcels, broadband/landline and LED registrations, messages and
 * bulletins. The sales go through SaleAt. SaleAt loads the account, draws carrier float for a
 * top-up, books through BookSale, and then back-dates the record. Every time is an offset from the
 * seed time through SeedTimeText, where negative means in the past. The logins 8001 and 8002 must
 * already exist. SeedDemoWindows runs the customers before the sales that look up their names.
 */
#include "server/db/demo_seed_windows.h"

#include <tuple>

#include "server/clock.h"
#include "server/sale/accounts.h"
#include "server/sale/carriers.h"
#include "server/sale/ledger.h"

namespace marlo::topupd {

namespace {

// Seconds in a day, the unit for most offsets below.
constexpr int64_t kDay = 86400;

// Expects the login to exist already: the query's result is dereferenced without a check.
int64_t IdOf(Connection& c, const char* user) {
  return *c.QueryInt("SELECT MainID FROM tJMYH WHERE YYZH = ?", user);
}

// Books a sale through the ledger, as a live one is booked, dated secondsAgo.
int64_t SaleAt(Connection& c, const char* user, const Sale& sale, int64_t secondsAgo) {
  const Account account = *LoadAccount(c, IdOf(c, user));
  // A top-up (saleKind 0) first takes its face value from the carrier's float, as a live one does.
  // Other kinds skip this.
  if (sale.saleKind == 0) TakeFloat(c, sale.carrierId, sale.faceFen);
  const Booking b = BookSale(c, account, sale);
  // BookSale dates the record at booking time. The date is then moved back, so 1800 puts it half
  // an hour before the seed time.
  c.Exec("UPDATE tJFRecord SET JFRQ = ? WHERE MainID = ?", SeedTimeText(-secondsAgo), b.recordId);
  return b.recordId;
}

void SeedCustomers(Connection& c) {
  // Balances are in fen: 5680 is 56.80 yuan, and one customer is 320 fen overdrawn. The rows with
  // trade kind 1 and 2 are the two bill accounts named in DemoWindowNotes.
  c.Exec("INSERT INTO tCusInfo(CusTel, tTradeKind_MainID, CusName, CusYEFen, CardType) VALUES "
         "('13912345678', 0, '张建国', 5680, '全球通'), "
         "('13812345670', 0, '李秀英', 1250, '动感地带'), "
         "('15012345678', 0, '王志强', 30020, '全球通'), "
         "('18612345679', 0, '刘芳', 860, '沃4G'), "
         "('13312345674', 0, '陈静', -320, '天翼'), "
         "('0512345678', 1, '赵丽华', 23456, ''), "
         "('0519000123', 2, '孙伟', 4580, '')");
}

void SeedTodaysSales(Connection& c) {
  // Each tuple is (number, yuan, seconds ago): 50 yuan half an hour ago, giving faceFen 5000, and
  // 100 yuan 25 minutes ago.
  for (const auto& [number, yuan, secondsAgo] :
       {std::tuple{"13912345678", 50, 1800}, std::tuple{"15012345678", 100, 1500}}) {
    Sale s;
    s.saleKind = 0;
    s.typeName = "话费充值";
    s.faceFen = yuan * 100;
    s.carrierId = 1;
    s.carrierName = "中国移动";
    s.cityId = 1;
    s.cityName = "常州";
    s.target = number;
    s.cardGsd = "江苏省常州市";
    s.cardType = "全球通";
    // The name comes from the customers seeded just before. It is empty when the number is not
    // among them.
    const auto customer = c.QueryText("SELECT CusName FROM tCusInfo WHERE CusTel = ?", number);
    s.cusName = customer.value_or("");
    SaleAt(c, "8001", s, secondsAgo);
  }
}

// Number sale: 50000 fen (500 yuan) without rebate, dated 2 × 86400 − 5400 = 167400 s ago. It is
// then marked sold (State 1) and given to 8001.
void SeedNumberAndServiceSales(Connection& c) {
  const int64_t a = IdOf(c, "8001");
  Sale number;
  number.saleKind = 7;
  number.typeName = "选号入网";
  number.faceFen = 50000;
  number.withRebate = false;
  number.carrierId = 3;
  number.carrierName = "中国电信";
  number.target = number.phoneNum = "18961235555";
  number.cusName = "周明";
  number.phoneType = "天翼畅享129元套餐";
  number.zjh = "320402198801011234";
  number.adress = "常州市天宁区延陵西路1号";
  number.lxTel = "13961230001";
  number.simNo = "89860112345678901234";
  SaleAt(c, "8001", number, 2 * kDay - 5400);
  c.Exec("UPDATE tPhoneNum SET State = 1, tJMYH_MainID = ? WHERE PhoneNum = '18961235555'", a);

  Sale service;
  service.saleKind = 18;
  service.typeName = "数据业务";
  service.faceFen = 1000;
  service.carrierId = 1;
  service.carrierName = "中国移动";
  service.itemId = 1;
  service.kindName = "流量包10元100M";
  service.target = "13812345670";
  service.memo = "下月生效";
  // The data-service sale is dated 86400 − 600 s ago, and its registration below is dated −kDay +
  // 600, the same instant. The registration links to the sale's record id and has State 2.
  const int64_t record = SaleAt(c, "8001", service, kDay - 600);
  c.Exec("INSERT INTO tKDZJ(YWKind, YWTel, YWLX, tYYYS_MaiID, DD, State, tJFRecord_MainID, "
         "tJMYH_MainID, DJSJ) VALUES(1, '13812345670', '流量包10元100M', 1, '下月生效', 2, ?, ?, ?)",
         record, a, SeedTimeText(-kDay + 600));
}

void SeedSideServices(Connection& c) {
  const int64_t a = IdOf(c, "8001");
  const int64_t b = IdOf(c, "8002");
  // ?1 is 8001 and ?5 is 8002, so the third parcel belongs to 8002. The same numbered time fills
  // both the send and the registration column of a row.
  c.Exec("INSERT INTO tKJSLRecord(DH, JJRXM, JJRDW, JJRDZ, JJRLXDH, SJRXM, SJRDW, SJRDZ, SJRLXDH, "
         "SJSJ, FYHJ, BZ, tJMYH_MainID, DJSJ) VALUES "
         "('SF1001234567', '张建国', '', '常州市天宁区局前街8号', '13912345678', '李明', "
         "'南京某某科技有限公司', '南京市鼓楼区中山路100号', '02584001234', ?2, 12, '文件', ?1, ?2), "
         "('YT2002345678', '李秀英', '', '常州市钟楼区南大街5号', '13812345670', '王芳', '', "
         "'上海市浦东新区世纪大道88号', '13600001111', ?3, 18, '易碎品', ?1, ?3), "
         "('ZT3003456789', '钱进', '', '常州市武进区湖塘镇', '13700002222', '赵强', '', "
         "'苏州市姑苏区人民路3号', '13900003333', ?4, 8, '', ?5, ?4)",
         a, SeedTimeText(-2 * kDay), SeedTimeText(-3600), SeedTimeText(-kDay), b);
  // The first registration has its installation two days ahead and is still in state 0. The second
  // was installed three days ago, registered two days before that, and is in state 2.
  c.Exec("INSERT INTO tKDZJ(YWKind, LXR, LXDH, ZJH, AZNR, tYYYS_MaiID, DD, AZSJ, BZ, State, "
         "tJMYH_MainID, DJSJ) VALUES "
         "(0, '吴刚', '13961239999', '320402197505051234', 1, 3, '常州市天宁区红梅新村12幢', ?2, "
         "'20M宽带', 0, ?1, ?3), "
         "(0, '郑华', '0519-86001234', '320404198203031234', 0, 1, '常州市钟楼区西新桥', ?4, '', 2, "
         "?1, ?5)",
         a, SeedTimeText(2 * kDay), SeedTimeText(-3 * 3600), SeedTimeText(-3 * kDay),
         SeedTimeText(-5 * kDay));
  // The first notice runs from a day ago to six days ahead. The second started four days ago and
  // ended a day ago, and is registered at its start.
  c.Exec("INSERT INTO tLEDGG(DD, NR, ZS, FBSJ, JSSJ, LXFS, TS, ZDRQ, LXR, tJMYH_MainID, DJSJ) VALUES "
         "('天宁营业厅门口', '新店开业，充值满100送10元话费', 16, ?2, ?3, '0519-86001111', 50, "
         "'周边居民', '孙经理', ?1, ?4), "
         "('湖塘步行街', '手机贴膜，买一送一', 10, ?5, ?6, '13961231234', 20, '学生', '钱老板', ?1, ?5)",
         a, SeedTimeText(-kDay), SeedTimeText(6 * kDay), SeedTimeText(-kDay - 600),
         SeedTimeText(-4 * kDay), SeedTimeText(-kDay));
}

void SeedMessages(Connection& c) {
  const int64_t a = IdOf(c, "8001");
  const int64_t b = IdOf(c, "8002");
  // The message of 8001 has no answer and an empty answer time. The one of 8002 was answered half
  // an hour (1800 s) after it was left.
  c.Exec("INSERT INTO tLeaveMes(tJMYH_MainID, MesType, MesTitle, LeaveMes, HFMes, LeaveTime, "
         "HFTime) VALUES "
         "(?1, 0, '留言', '能否开通游戏点卡的批量购买？', '', ?3, ''), "
         "(?2, 1, '农业银行  预存：500', '已汇款，请查收', '已到账。', ?4, ?5)",
         a, b, SeedTimeText(-3 * 3600), SeedTimeText(-3 * kDay), SeedTimeText(-3 * kDay + 1800));
  // One bulletin ended 20 days ago, one has run for 3 days with no end, and one starts a week
  // ahead.
  c.Exec("INSERT INTO tGGInfo(GGContent, FBSJ, JSSJ) VALUES "
         "('春节期间充值业务照常办理。', ?1, ?2), "
         "('即日起联通充值享95折优惠，详情请咨询客服。', ?3, ''), "
         "('下周起新增燃气费代缴业务。', ?4, '')",
         SeedTimeText(-40 * kDay), SeedTimeText(-20 * kDay), SeedTimeText(-3 * kDay),
         SeedTimeText(7 * kDay));
  // Delivered at the first poll of the day: the client asks for what came after midnight.
  c.Exec("INSERT INTO tMesInfo(tJMYH_MainID, MesTitle, MesContent, SendTime) VALUES "
         "(?1, '您的留言已回复', '您询问的联通100元充值卡已到货，欢迎选购。', ?2), "
         "(0, '系统通知', '今晚23点至次日1点进行系统升级，届时暂停服务。', ?2)",
         a, SeedTimeText());
}

}  // namespace

// Customers come first because the top-ups read customer names. Every later step needs the
// accounts 8001 and 8002.
void SeedDemoWindows(Connection& c) {
  SeedCustomers(c);
  SeedTodaysSales(c);
  SeedNumberAndServiceSales(c);
  SeedSideServices(c);
  SeedMessages(c);
}

std::vector<std::string> DemoWindowNotes() {
  return {
      "demo customers (look-up command 307): 13912345678, 13812345670, 15012345678, 18612345679, "
      "13312345674; bill accounts 0512345678 (常州电费) and 0519000123 (常州水费)",
      "demo messages: one for 8001 and one for every account, sent at start-up"};
}

}  // namespace marlo::topupd
