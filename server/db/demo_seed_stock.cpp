/*
 * Adds generated stock to the demo: sixty phone numbers spread round-robin over three carriers,
 * then a fixed list of goods. Both tables take prices in fen, so every yuan figure is multiplied
 * by kYuan before it is bound. SeedStock runs the numbers first and the goods second, on the
 * caller's connection. Private numbers and goods are split between the two account ids passed in.
 */
#include "server/db/demo_seed_stock.h"

#include <cstdio>
#include <string>

#include "server/clock.h"

namespace marlo::topupd {

namespace {

// Seed prices are written in yuan; the ...Fen columns take them times this, so 1888 yuan is stored
// as 188800.
constexpr int64_t kYuan = 100;
constexpr int kNumbers = 60;

// A number is the prefix followed by a four-digit tail; plans[i % 2] picks the plan, so
// odd-indexed numbers of a carrier with an empty second plan get an empty plan name.
struct CarrierStock {
  int carrier;
  const char* prefix;
  const char* plans[2];
};
const CarrierStock kCarriers[] = {
    {1, "1397520", {"全球通88元套餐", "动感地带18元套餐"}},
    {2, "1867520", {"沃4G 76元套餐", ""}},
    {3, "1897520", {"天翼畅享129元套餐", ""}},
};

// Numbers with repeated digits at the end sell dearer.
int64_t PriceYuan(int tail) {
  // Four equal digits: 5555 % 1111 == 0. A tail of 0 (printed 0000) lands here too.
  if (tail % 1111 == 0) return 1888;
  // First pair equals last pair: for 1212, 1212 % 100 = 12 and 1212 / 100 = 12, giving 388.
  if (tail % 100 == tail / 100) return 388;
  if (tail % 10 == 8) return 168;
  // Any other tail costs 50 to 110 yuan in steps of 10; for 1373, 1373 % 7 = 1, giving 60.
  return 50 + (tail % 7) * 10;
}

void SeedNumbers(Connection& c, int64_t own, int64_t other) {
  // A time three days (3 × 86400 s) ahead of the seed time, shared by every number put in auction.
  const std::string auctionEnd = SeedTimeText(3LL * 86400);
  for (int i = 0; i < kNumbers; ++i) {
    // Index 0, 3, 6 … go to the first carrier, 1, 4, 7 … to the second, and so on.
    const CarrierStock& carrier = kCarriers[i % 3];
    // For i = 1 the tail is 1373. For i = 9 it is (12357 + 1111) % 10000 = 3468, and i = 0 gives
    // 1111, a top-priced number.
    const int tail = (i * 1373 + 1111 * (i % 9 == 0 ? 1 : 0)) % 10000;
    char number[16];
    // %04d zero-pads the tail, so tail 42 prints as 0042. The 7-character prefix plus 4 digits
    // fits the 16-byte buffer.
    std::snprintf(number, sizeof number, "%s%04d", carrier.prefix, tail);
    // Every seventh is private (mostly the own account's), every eighth public
    // one in auction, every fifth comes with its SIM card.
    const bool isPrivate = i % 7 == 3;
    // Of the nine private indices (3, 10, 17 … 59), the five odd ones go to own and the four even
    // ones to other. Public numbers get holder 0.
    const int64_t holder = isPrivate ? (i % 2 == 0 ? other : own) : 0;
    // Only public numbers can be in auction, so i = 45 (45 % 7 == 3) is skipped and stays private.
    const bool auction = !isPrivate && i % 8 == 5;
    char sim[24] = "";
    // i % 5 == 1 gives a SIM number of 20 digits: 6 fixed digits, then 75200000 + i padded to 14.
    if (i % 5 == 1) std::snprintf(sim, sizeof sim, "898600%014d", 75200000 + i);
    const int64_t price = PriceYuan(tail) * kYuan;
    // ?6 binds the carrier id a second time, for the subquery that copies the carrier's name. In
    // SQLite the plain ? marks after it number on from 7, so 11 values fill 12 places. The
    // original and the current price are the same, and State starts at 0.
    c.Exec("INSERT INTO tPhoneNum(PhoneNum, YPriceFen, PriceFen, PhoneKind, tJMYH_MainID, "
           "tYYS_MainID, YYSName, PhoneType, BZ, IsJP, JPEndTime, SIMNO, State) "
           "VALUES(?, ?, ?, ?, ?, ?, (SELECT YYSName FROM tYYS WHERE MainID = ?6), ?, ?, ?, ?, ?, 0)",
           std::string(number), price, price, isPrivate ? 1 : 0, holder, int64_t{carrier.carrier},
           std::string(carrier.plans[i % 2]), std::string(auction ? "竞拍中" : ""), auction ? 1 : 0,
           auction ? auctionEnd : std::string(), std::string(sim));
  }
}

// count is in whole units; the table keeps it times 100 in NumX100.
struct GoodsSeed {
  bool ownGoods;  // else the other holder's, offered to every account
  int type;       // 0 phones, 1 other goods
  const char* no;
  const char* name;
  const char* brand;
  const char* model;
  const char* config;
  const char* colour;
  const char* unit;
  int count;
  int memberYuan;
  int saleYuan;
};
const GoodsSeed kGoods[] = {
    {true, 0, "SJ003", "摩托罗拉ME525", "摩托罗拉", "ME525", "安卓 3G", "黑色", "台", 4, 1450, 1699},
    {true, 0, "SJ004", "联想A60", "联想", "A60", "双卡双待", "白色", "台", 6, 560, 699},
    {true, 0, "SJ005", "中兴U880", "中兴", "U880", "TD 3G", "白色", "台", 8, 880, 999},
    {true, 0, "SJ006", "酷派F800", "酷派", "F800", "天翼3G", "银色", "台", 3, 990, 1199},
    {true, 0, "SJ007", "诺基亚C5", "诺基亚", "C5-00", "直板", "灰色", "台", 10, 760, 899},
    {true, 1, "PJ002", "蓝牙耳机", "缤特力", "M25", "", "黑色", "个", 15, 120, 169},
    {true, 1, "PJ003", "移动电源", "品胜", "5000mAh", "", "白色", "个", 20, 65, 99},
    {true, 1, "PJ004", "数据线", "品胜", "Micro USB", "", "白色", "条", 50, 8, 15},
    {true, 1, "PJ005", "手机保护套", "诺基亚", "5230专用", "", "红色", "个", 30, 12, 25},
    {true, 1, "PJ006", "储存卡", "金士顿", "8G", "", "黑色", "张", 25, 38, 59},
    {false, 0, "SJ102", "HTC G7", "HTC", "G7", "安卓 WIFI", "黑色", "台", 3, 2300, 2599},
    {false, 0, "SJ103", "索尼爱立信X10", "索尼爱立信", "X10i", "安卓", "白色", "台", 2, 1900, 2199},
    {false, 1, "PJ102", "车载充电器", "品胜", "双USB", "", "黑色", "个", 40, 25, 45},
    {false, 1, "PJ103", "手机挂绳", "屏霸", "通用", "", "彩色", "条", 200, 2, 5},
};

void SeedGoods(Connection& c, int64_t own, int64_t other) {
  for (const GoodsSeed& g : kGoods) {
    // For the 4 phones of the first row, NumX100 is 400. Phones get a warranty text and other
    // goods an empty one. The two further prices are 95% and 97% of the member price, truncated:
    // 1450 yuan is 145000 fen, giving 137750 and 140650. Goods of the other holder are flagged
    // public.
    c.Exec("INSERT INTO tGood(tJMYH_MainID, GoodType, GoodNo, GoodName, GoodPP, GoodGG, GoodPJ, "
           "GoodColor, GoodUnit, NumX100, GoodBXNX, GoodBZQ, GoodHYFen, GoodSailFen, GoodDBFen, "
           "GoodPFFen, GoodBZ, IsGoodPub) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?)",
           g.ownGoods ? own : other, int64_t{g.type}, std::string(g.no), std::string(g.name),
           std::string(g.brand), std::string(g.model), std::string(g.config), std::string(g.colour),
           std::string(g.unit), int64_t{g.count} * 100, std::string(g.type == 0 ? "1年" : ""),
           int64_t{g.memberYuan} * kYuan, int64_t{g.saleYuan} * kYuan,
           int64_t{g.memberYuan} * kYuan * 95 / 100, int64_t{g.memberYuan} * kYuan * 97 / 100,
           std::string(g.ownGoods ? "" : "公共商品"), g.ownGoods ? 0 : 1);
  }
}

}  // namespace

void SeedStock(Connection& c, int64_t own, int64_t other) {
  SeedNumbers(c, own, other);
  SeedGoods(c, own, other);
}

}  // namespace marlo::topupd
