// Request and reply records exchanged with the server.
//
// Every record is packed, little-endian and fixed-size; text fields are
// NUL-terminated GBK byte arrays whose size includes the terminator. A record
// is zero-filled (value-initialised: `AddMoneyRequest r{};`) before its fields
// are set, so unnamed and reserved bytes always travel as zero.
//
// Sizes and offsets are checked at compile time below each record: the server
// and the client both compile this file, and neither may drift from the wire.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/gbk.h"

static_assert(std::endian::native == std::endian::little, "records are little-endian on the wire");

namespace marlo {

#pragma pack(push, 1)

// ---------------------------------------------------------------- session

// Command 150. The password digest is 16 characters copied without terminator.
struct LoginRequest {
  uint8_t one;               // 0: always 1
  char userNo[20];           // 1: operator number, trimmed
  char passwordDigest[16];   // 21: PasswordDigest(userNo, password, Login), no terminator
  uint8_t zero1[20];         // 37
  char fingerprint[33];      // 57: terminal fingerprint, written by Login
};
static_assert(sizeof(LoginRequest) == 90);
static_assert(offsetof(LoginRequest, userNo) == 1);
static_assert(offsetof(LoginRequest, passwordDigest) == 21);
static_assert(offsetof(LoginRequest, zero1) == 37);
static_assert(offsetof(LoginRequest, fingerprint) == 57);

// Login results at offset 0.
enum LoginResult : int32_t {
  kLoginAccepted = 0,
  kLoginWrongPassword = 1,
  kLoginAccountUnknown = 2,
  kLoginComputerRefused = 3,
  kLoginNeedsCode = 4,
};

struct LoginReply {
  int32_t result;            // 0: LoginResult
  int32_t accountId;         // 4
  uint8_t unused1[20];       // 8
  int32_t checkInterval;     // 28: seconds
  uint8_t canReverse;        // 32
  char homeUrl[91];          // 33
  char pickNumUrl[91];       // 124
  char oaUrl[91];            // 215
  char tbAddUrl[91];         // 306
  char ppAddUrl[91];         // 397
  char waterUrl[91];         // 488
  char powerUrl[91];         // 579
  uint8_t canQueryCustomer;  // 670
  uint8_t canAutoDeliver;    // 671
  uint8_t canManageSub;      // 672
  uint8_t unused2;           // 673
  char dialect;              // 674: '0' numeric dialect, anything else named
  uint8_t unused3[359];      // 675
  int32_t saleSeqSeed;       // 1034
  int32_t minPayPwLen;       // 1038
};
static_assert(sizeof(LoginReply) == 1042);
static_assert(offsetof(LoginReply, accountId) == 4);
static_assert(offsetof(LoginReply, checkInterval) == 28);
static_assert(offsetof(LoginReply, canReverse) == 32);
static_assert(offsetof(LoginReply, homeUrl) == 33);
static_assert(offsetof(LoginReply, pickNumUrl) == 124);
static_assert(offsetof(LoginReply, oaUrl) == 215);
static_assert(offsetof(LoginReply, tbAddUrl) == 306);
static_assert(offsetof(LoginReply, ppAddUrl) == 397);
static_assert(offsetof(LoginReply, waterUrl) == 488);
static_assert(offsetof(LoginReply, powerUrl) == 579);
static_assert(offsetof(LoginReply, canQueryCustomer) == 670);
static_assert(offsetof(LoginReply, canAutoDeliver) == 671);
static_assert(offsetof(LoginReply, canManageSub) == 672);
static_assert(offsetof(LoginReply, dialect) == 674);
static_assert(offsetof(LoginReply, saleSeqSeed) == 1034);
static_assert(offsetof(LoginReply, minPayPwLen) == 1038);

// Command 313. Only the dialect byte means anything to the client.
struct GetManRegInfoReply {
  uint8_t unused1[363];      // 0
  uint8_t dialect;           // 363: binary 0 numeric dialect, anything else named
  uint8_t unused2[503];      // 364
};
static_assert(sizeof(GetManRegInfoReply) == 867);
static_assert(offsetof(GetManRegInfoReply, dialect) == 363);

// ---------------------------------------------------------------- sales

// The record of most sales and of several look-ups; the command code and the
// kind at 315 tell them apart.
struct AddMoneyRequest {
  int32_t itemId;            // 0: item id / carrier index / goods id / look-up flag
  int32_t accountId;         // 4: filled by the library from the session when 0
  char target[51];           // 8: phone number, payment account, QQ number, card or goods name
  int32_t amount;            // 59: fen
  uint8_t attempt;           // 63: attempt number of the same-number rule
  char fingerprint[64];      // 64: terminal fingerprint, written by the library
  char detail1[61];          // 128
  char detail2[61];          // 189
  char detail3[61];          // 250
  int32_t customerBalance;   // 311: fen
  int32_t kind;              // 315: kind of sale or item id
  int32_t subKind;           // 319: sub-kind or second id
  uint8_t zero1[36];         // 323
  char payDigest[61];        // 359: PasswordDigest(userNo, payPassword, Pay)
  int32_t saleSeq;           // 420
};
static_assert(sizeof(AddMoneyRequest) == 424);
static_assert(offsetof(AddMoneyRequest, accountId) == 4);
static_assert(offsetof(AddMoneyRequest, target) == 8);
static_assert(offsetof(AddMoneyRequest, amount) == 59);
static_assert(offsetof(AddMoneyRequest, attempt) == 63);
static_assert(offsetof(AddMoneyRequest, fingerprint) == 64);
static_assert(offsetof(AddMoneyRequest, detail1) == 128);
static_assert(offsetof(AddMoneyRequest, detail2) == 189);
static_assert(offsetof(AddMoneyRequest, detail3) == 250);
static_assert(offsetof(AddMoneyRequest, customerBalance) == 311);
static_assert(offsetof(AddMoneyRequest, kind) == 315);
static_assert(offsetof(AddMoneyRequest, subKind) == 319);
static_assert(offsetof(AddMoneyRequest, zero1) == 323);
static_assert(offsetof(AddMoneyRequest, payDigest) == 359);
static_assert(offsetof(AddMoneyRequest, saleSeq) == 420);

using AddMQFRequest = AddMoneyRequest;
using AddPhoneMoneyCardRequest = AddMoneyRequest;
using GetYYSIDRequest = AddMoneyRequest;
using MangSendInfoRequest = AddMoneyRequest;
using GetCusInfoRequest = AddMoneyRequest;
using GetCusInfoByNGBOSSRequest = AddMoneyRequest;
using GetJFConfigInfoRequest = AddMoneyRequest;

// The reply of every sale and account movement (form R, 425 bytes).
struct AddMoneyReply {
  int32_t status;            // 0: 0 done, other values per caller
  int32_t value;             // 4: status 0 amount charged (fen); status 8 minutes or recent count
  uint8_t unused1;           // 8
  int32_t balance;           // 9: account balance after the operation, fen
  uint8_t unused2[5];        // 13
  char text1[101];           // 18: card password, or the server's message for codes 12 and 14
  char text2[101];           // 119: game card number
  int32_t recordId;          // 220: MainID of the transaction record
  char message[201];         // 224: server message
};
static_assert(sizeof(AddMoneyReply) == 425);
static_assert(offsetof(AddMoneyReply, value) == 4);
static_assert(offsetof(AddMoneyReply, unused1) == 8);
static_assert(offsetof(AddMoneyReply, balance) == 9);
static_assert(offsetof(AddMoneyReply, text1) == 18);
static_assert(offsetof(AddMoneyReply, text2) == 119);
static_assert(offsetof(AddMoneyReply, recordId) == 220);
static_assert(offsetof(AddMoneyReply, message) == 224);

using AddMQFReply = AddMoneyReply;
using AddPhoneMoneyCardReply = AddMoneyReply;
using AddPhoneNumReply = AddMoneyReply;
using FXMoneyReply = AddMoneyReply;
using AddLeaveMesReply = AddMoneyReply;
using AddFXSReply = AddMoneyReply;
using UpdateFXSReply = AddMoneyReply;
using FXSAddMoneyReply = AddMoneyReply;
using GetYYSIDReply = AddMoneyReply;

// Command 7: number selection with the buyer's registration.
struct AddPhoneNumRequest {
  AddMoneyRequest base;      // 0: number at 8, price at 59, customer at 128, remark at 250, kind 5
  int32_t numberId;          // 424
  char planName[61];         // 428
  char idNumber[31];         // 489
  char address[101];         // 520
  char contactPhone[31];     // 621
  char simNumber[61];        // 652
  int32_t planId;            // 713
};
static_assert(sizeof(AddPhoneNumRequest) == 717);
static_assert(offsetof(AddPhoneNumRequest, numberId) == 424);
static_assert(offsetof(AddPhoneNumRequest, planName) == 428);
static_assert(offsetof(AddPhoneNumRequest, idNumber) == 489);
static_assert(offsetof(AddPhoneNumRequest, address) == 520);
static_assert(offsetof(AddPhoneNumRequest, contactPhone) == 621);
static_assert(offsetof(AddPhoneNumRequest, simNumber) == 652);
static_assert(offsetof(AddPhoneNumRequest, planId) == 713);

// Command 1: reversal of a payment.
struct FXMoneyRequest {
  int32_t carrierId;         // 0: tYYS_MainID of the payment
  int32_t accountId;         // 4: tJMYH_MainID of the payment
  char phone[51];            // 8: AddTelNum
  int32_t amount;            // 59: minus the paid amount, fen
  uint8_t zero1[361];        // 63
  int32_t recordId;          // 424: MainID of the payment record
  uint8_t zero2[99];         // 428
};
static_assert(sizeof(FXMoneyRequest) == 527);
static_assert(offsetof(FXMoneyRequest, accountId) == 4);
static_assert(offsetof(FXMoneyRequest, phone) == 8);
static_assert(offsetof(FXMoneyRequest, amount) == 59);
static_assert(offsetof(FXMoneyRequest, recordId) == 424);

// Command 8 (message to the network), 309, and the reply of 310.
struct AddLeaveMesRequest {
  int32_t accountId;         // 0: GetMesInfo: negative means no message
  int32_t type;              // 4: 0 message, 1 report of a bank deposit
  char title[121];           // 8
  char content[255];         // 129
  double timeStamp;          // 384: day count with fraction; zero in requests
};
static_assert(sizeof(AddLeaveMesRequest) == 392);
static_assert(offsetof(AddLeaveMesRequest, type) == 4);
static_assert(offsetof(AddLeaveMesRequest, title) == 8);
static_assert(offsetof(AddLeaveMesRequest, content) == 129);
static_assert(offsetof(AddLeaveMesRequest, timeStamp) == 384);

using AddMesInfoRequest = AddLeaveMesRequest;
using GetMesInfoReply = AddLeaveMesRequest;
using MessageRecord = AddLeaveMesRequest;

// Commands 15 (add) and 17 (change): a sub-distributor account.
struct AddFXSRequest {
  int32_t id;                // 0: AddFXS: the agent's account (set by the library); UpdateFXS: the sub-distributor's MainID
  char yyzh[21];             // 4: account name
  char password[21];         // 25
  char xm[21];               // 46: name
  char lxdh[21];             // 67: phone
  char dz[51];               // 88: address
  uint8_t active;            // 139
  int32_t rebate;            // 140: hundredths of a percent
  uint8_t checkClient;       // 144
  char cliSnStr[41];         // 145
  char identNo[51];          // 186
  char frdb[31];             // 237
  char gszch[61];            // 268
  char dplx[31];             // 329
  char wdweb[51];            // 360
  char qqNum[51];            // 411
  char tbNum[51];            // 462
  char msnNum[51];           // 513
  uint8_t findCustomer;      // 564
  char fxsWeb[101];          // 565
};
static_assert(sizeof(AddFXSRequest) == 666);
static_assert(offsetof(AddFXSRequest, yyzh) == 4);
static_assert(offsetof(AddFXSRequest, password) == 25);
static_assert(offsetof(AddFXSRequest, xm) == 46);
static_assert(offsetof(AddFXSRequest, lxdh) == 67);
static_assert(offsetof(AddFXSRequest, dz) == 88);
static_assert(offsetof(AddFXSRequest, active) == 139);
static_assert(offsetof(AddFXSRequest, rebate) == 140);
static_assert(offsetof(AddFXSRequest, checkClient) == 144);
static_assert(offsetof(AddFXSRequest, cliSnStr) == 145);
static_assert(offsetof(AddFXSRequest, identNo) == 186);
static_assert(offsetof(AddFXSRequest, frdb) == 237);
static_assert(offsetof(AddFXSRequest, gszch) == 268);
static_assert(offsetof(AddFXSRequest, dplx) == 329);
static_assert(offsetof(AddFXSRequest, wdweb) == 360);
static_assert(offsetof(AddFXSRequest, qqNum) == 411);
static_assert(offsetof(AddFXSRequest, tbNum) == 462);
static_assert(offsetof(AddFXSRequest, msnNum) == 513);
static_assert(offsetof(AddFXSRequest, findCustomer) == 564);
static_assert(offsetof(AddFXSRequest, fxsWeb) == 565);

using UpdateFXSRequest = AddFXSRequest;

// Command 16: top-up of a sub-distributor's balance from the agent's account.
struct FXSAddMoneyRequest {
  int32_t accountId;         // 0: set by the library
  int32_t subId;             // 4: the sub-distributor's MainID
  int32_t amount;            // 8: fen
  uint8_t zero1[4];          // 12
  char fingerprint[33];      // 16: set by the library
  char yyzh[21];             // 49
  char note[101];            // 70
};
static_assert(sizeof(FXSAddMoneyRequest) == 171);
static_assert(offsetof(FXSAddMoneyRequest, subId) == 4);
static_assert(offsetof(FXSAddMoneyRequest, amount) == 8);
static_assert(offsetof(FXSAddMoneyRequest, fingerprint) == 16);
static_assert(offsetof(FXSAddMoneyRequest, yyzh) == 49);
static_assert(offsetof(FXSAddMoneyRequest, note) == 70);

// ---------------------------------------------------------------- account and information

// Command 155: either the login password (4) or the pay password (40, 101).
struct EditPwRequest {
  int32_t accountId;         // 0
  char newLoginDigest[36];   // 4
  char oldPayDigest[61];     // 40
  char newPayDigest[61];     // 101
};
static_assert(sizeof(EditPwRequest) == 162);
static_assert(offsetof(EditPwRequest, newLoginDigest) == 4);
static_assert(offsetof(EditPwRequest, oldPayDigest) == 40);
static_assert(offsetof(EditPwRequest, newPayDigest) == 101);

// Command 161, and the client's own sale notifications.
struct GetJFInfoReply {
  int32_t unused1;           // 0
  int32_t count;             // 4: number of sales
  int32_t amount;            // 8: fen
  int32_t balance;           // 12: fen
  uint8_t unused2[32];       // 16
};
static_assert(sizeof(GetJFInfoReply) == 48);
static_assert(offsetof(GetJFInfoReply, count) == 4);
static_assert(offsetof(GetJFInfoReply, amount) == 8);
static_assert(offsetof(GetJFInfoReply, balance) == 12);

using SaleSummary = GetJFInfoReply;

// The counting queries' reply, read after a status of 0.
struct GetJFRecordNumReply {
  int32_t count;             // 0: matching records
  int32_t amount;            // 4: their sum, fen
  int32_t unused1;           // 8
  int32_t pages;             // 12
  uint8_t unused2[8];        // 16
  char summary[101];         // 24: summary line composed by the server
};
static_assert(sizeof(GetJFRecordNumReply) == 125);
static_assert(offsetof(GetJFRecordNumReply, amount) == 4);
static_assert(offsetof(GetJFRecordNumReply, pages) == 12);
static_assert(offsetof(GetJFRecordNumReply, summary) == 24);

using GetCZRecordNumReply = GetJFRecordNumReply;

// Command 302: the current bulletin. Command 303 sends the same size.
struct GetGGInfoReply {
  char text[300];
};
static_assert(sizeof(GetGGInfoReply) == 300);

struct GetGGInfoFromDBRequest {
  char data[300];
};
static_assert(sizeof(GetGGInfoFromDBRequest) == 300);

// Command 306's reply after the status; nothing in the client reads it.
struct GetCusInfoByNGBOSSReply {
  uint8_t data[632];
};
static_assert(sizeof(GetCusInfoByNGBOSSReply) == 632);

// ---------------------------------------------------------------- client side records

// Result of a number home-location look-up (local table or the look-up component).
struct HomeLocationRecord {
  char number[16];           // 0: input number; after a local hit its first seven digits
  char location[40];         // 16: "province,city"
  char cardType[40];         // 56
  char areaCode[20];         // 96
  char areaCode2[20];        // 116: local hits only
};
static_assert(sizeof(HomeLocationRecord) == 136);
static_assert(offsetof(HomeLocationRecord, location) == 16);
static_assert(offsetof(HomeLocationRecord, cardType) == 56);
static_assert(offsetof(HomeLocationRecord, areaCode) == 96);
static_assert(offsetof(HomeLocationRecord, areaCode2) == 116);

// Update file service: the request is this whole record; the reply is a
// status, then on status 0 an 8-byte time stamp and the file's bytes,
// otherwise an error text.
struct UpdateFileRequest {
  int32_t one;               // 0: always 1
  char fileName[302];        // 4: NUL-terminated
};
static_assert(sizeof(UpdateFileRequest) == 306);
static_assert(offsetof(UpdateFileRequest, fileName) == 4);

#pragma pack(pop)

// ---------------------------------------------------------------- text fields

// Writes a UTF-8 text into a fixed GBK field, cut at a character boundary to
// the field's width less one. A text GBK cannot hold is refused: the field is
// left as it was and the error says why.
template <size_t N>
[[nodiscard]] bool SetText(char (&field)[N], std::string_view utf8, std::string* error = nullptr) {
  return WriteGbkField(field, N, utf8, error);
}

// For texts the sender composes itself, never typed by the clerk (a server
// reply's message, a notice built from stored data): a character GBK cannot
// hold becomes '?' instead of refusing the whole text.
template <size_t N>
void SetComposedText(char (&field)[N], std::string_view utf8) {
  WriteComposedGbkField(field, N, utf8);
}

// Reads a field back as UTF-8, up to its first NUL.
template <size_t N>
std::string GetText(const char (&field)[N]) {
  return ReadGbkField(field, N);
}

// Raw bytes (already GBK, or ASCII such as digests and fingerprints), cut to
// the field's width less one and NUL-filled.
template <size_t N>
void SetRaw(char (&field)[N], std::string_view bytes) {
  const size_t n = bytes.size() < N - 1 ? bytes.size() : N - 1;
  std::memset(field, 0, N);
  std::memcpy(field, bytes.data(), n);
}

// Bytes that fill a field without terminator (the login's 16-character
// password digest), zero-filling what is left.
template <size_t N>
void SetFixed(char (&field)[N], std::string_view bytes) {
  const size_t n = bytes.size() < N ? bytes.size() : N;
  std::memset(field, 0, N);
  std::memcpy(field, bytes.data(), n);
}

// Raw bytes of a field up to its first NUL, without conversion.
template <size_t N>
std::string GetRaw(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// A record as bytes, and a record from bytes: a shorter source leaves the
// rest of the record as it was, a longer one is cut to the record.
template <typename Record>
std::string_view AsBytes(const Record& r) {
  return {reinterpret_cast<const char*>(&r), sizeof(Record)};
}

template <typename Record>
size_t CopyInto(Record& r, std::string_view bytes) {
  const size_t n = bytes.size() < sizeof(Record) ? bytes.size() : sizeof(Record);
  if (n > 0) std::memcpy(&r, bytes.data(), n);  // an empty view may have no buffer at all
  return n;
}

}  // namespace marlo
