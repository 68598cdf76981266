// Talking to topupd through the real client library, as the counter program
// does: connecting, logging in and building the request records.
//
// Assertions read the records' integer fields with a unary plus: GoogleTest
// binds its arguments to references, and a field of a packed record may sit
// at an address no int may be referenced at.
#pragma once

#include <cstdint>
#include <string>

#include "common/records.h"
#include "tessin/tessin.h"
#include "topupd_process.h"

namespace marlo::test {

inline constexpr char kPassword[] = "123456";
inline constexpr char kPayPassword[] = "666666";
// The library's terminal fingerprint when no firmware or disk text is readable.
inline constexpr char kFingerprint[] = "61DEE68F399E667D44C579888C6E5772";

// Makes the library's fingerprint kFingerprint (an empty sysfs tree).
void UseFixedFingerprint();

// A fresh session against the server (CloseAPI(true), then InitAPI).
bool Connect(const TopupdProcess& server);

// Login through the library; *rc gets Login's return code.
LoginReply LogIn(const std::string& user, const std::string& password = kPassword,
                 uint8_t* rc = nullptr);

std::string PayDigestOf(const std::string& user, const std::string& payPassword = kPayPassword);

// A sale sequence number no earlier request of this process carried, as the
// counter program raises its own before every sale.
int32_t NextSaleSeq();

// The records as the windows fill them (see the callers in the client).
AddMoneyRequest TopUpRequest(const std::string& user, const std::string& number, int32_t fen,
                             uint8_t attempt = 0);
AddMoneyRequest ItemRequest(const std::string& user, const std::string& target, int32_t amount,
                            int32_t itemId);
AddMoneyRequest CardRequest(const std::string& user, int32_t cardTypeId, int32_t fen, int32_t kind);
AddPhoneNumRequest NumberCardRequest(const std::string& number, int32_t numberId, int32_t priceFen);
AddMoneyRequest BidRequest(const std::string& number, int32_t numberId, int32_t offerFen);
AddMoneyRequest BusinessRequest(int32_t carrier, int32_t typeId, const std::string& number);
AddMoneyRequest GoodsRequest(int32_t goodsId, int32_t holder, int32_t quantityX100);
FXMoneyRequest ReversalRequest(int32_t recordId, int32_t paidFen);
AddFXSRequest SubRequest(int32_t id, const std::string& yyzh, int32_t rebateBp);

}  // namespace marlo::test
