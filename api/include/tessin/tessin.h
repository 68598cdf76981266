// Tessin: the client API library (libtessin.so).
//
// Every exchange with the server goes through these functions. They have C
// linkage and the platform's C calling convention; records travel by value or
// by pointer exactly as declared, so a caller fills a zeroed record from
// common/records.h and passes it on.
//
// Texts. Every `const char*` handed to the library (host, filter, SQL
// statement, verification code) is sent as its bytes, unchanged. The server
// expects GBK (code page 936): a caller holding UTF-8 converts with
// marlo::ToGbk (common/gbk.h) before calling. Texts the library hands back
// (the CheckYZM message) are GBK as well.
//
// Return codes (byte or int32 as declared):
//   0   exchange done (and the reply status was 0 where the call tests it)
//   4   no exchange: the connection stayed busy past the time-out, connecting
//       failed, sending failed, a text was longer than 1023 bytes, or the
//       library is not initialised (see InitAPI)
//   5   the reply was empty where a recordset was expected
//   6   the reply status was not 0 (calls that map it)
//   7   no reply came after the request went out; the connection is dropped
//       and the next call reconnects. AddMoney also returns 7 when sending fails.
//   8   the recordset reply could not be read; the query is left as it was
//   10  GetZHYE only: the server's value was negative
//   -1  CheckYZM: its exchange failed; GetCusInfo: sent without waiting
//
// Before InitAPI has created the connections, GetJFRecord,
// GetAccountRestMoney and AddMoney return 0 without an exchange (their
// buffers untouched); CheckYZM returns -1; every other call that talks to the
// server returns 4.
//
// Threads. Any thread may call any function. Each connection carries one
// exchange at a time (an atomic busy flag); calls that find the main
// connection busy either open a short-lived connection of their own or wait,
// as noted per function. Nothing here throws.
//
// Connecting on demand uses a connect time-out of 5 seconds; InitAPI connects
// with its own time-out.
#pragma once

#include <cstdint>

#include "common/records.h"

namespace marlo {
class DataSet;
class TcpClient;
}  // namespace marlo

// The query component a recordset reply is loaded into: the caller's table,
// whose content a successful query replaces.
typedef marlo::DataSet* TessinQuery;

// A caller-supplied connection for GetCusInfo / GetCusInfoByNGBOSS; pass
// nullptr to use the library's customer connection.
typedef marlo::TcpClient TessinConnection;

#define TESSIN_API __attribute__((visibility("default")))

extern "C" {

// ---------------------------------------------------------------- session

// Sets up the session: host (trimmed), main port, read time-out in seconds
// (also the bound of every busy wait), message port. The first call creates
// and connects the main and customer connections; later calls drop all three
// and reconnect the main one to the new address. False on any failure.
TESSIN_API bool InitAPI(const char* host, int32_t mainPort, int32_t timeoutSeconds,
                        int32_t messagePort);
// Disconnects every connection; release also frees them (the next InitAPI then
// starts afresh). Always true.
TESSIN_API bool CloseAPI(bool release);
TESSIN_API bool ConnectToServer(void);
TESSIN_API bool DisConnectFromServer(void);
// The main connection's busy flag: 1 while an exchange runs on it.
TESSIN_API uint8_t GetTcpCliState(void);
TESSIN_API int32_t GetViso(void);  // always 7
// From now on blocking socket waits call the message pump too.
TESSIN_API void InitIdAntiFreeze(void);
// The library calls pump while it waits for a busy connection (and, after
// InitIdAntiFreeze, between the slices of blocking socket waits) so that the
// caller's window keeps responding. The pump runs on whichever thread waits;
// it must do nothing on threads without an event loop. nullptr clears it.
TESSIN_API void SetMessagePump(void (*pump)(void));

// How the connections made from now on are secured. Every connection speaks
// TLS 1.3 and verifies the server's certificate against the system's trust
// store and, when caFile names one, the CAs of that PEM file, and against the
// host given to InitAPI. insecurePlaintext turns TLS off, for tests against a
// server started with --insecure-plaintext only.
TESSIN_API void SetTransportSecurity(const char* caFile, bool insecurePlaintext);
// Why the main connection's last connect failed its TLS part: 0 it did not,
// 1 the certificate is not from a trusted CA, 2 it has expired (or is not yet
// valid), 3 it is for another host, 4 the handshake failed otherwise (no TLS
// server there), 5 the CA file cannot be read. The reason went to stderr.
TESSIN_API int32_t GetTlsFailure(void);

// Command 301, status only; waits for the main connection only if it is free,
// otherwise uses a connection of its own. Does not call the pump.
TESSIN_API uint8_t CheckNet(void);
// Command 150 on the main connection (waits; does not call the pump). Computes
// the terminal fingerprint and writes it into the request. Returns 0 whenever
// a reply with status 0 came, whatever the login result in the reply.
TESSIN_API uint8_t Login(marlo::LoginRequest request, marlo::LoginReply* reply);
// Verification code (command 187 through AddMoney). Returns the server's
// status and copies its message (trimmed) into message (>= 201 bytes), or -1
// when the exchange failed (message untouched).
TESSIN_API int32_t CheckYZM(int32_t accountId, const char* code, char* message);
// Command 313; sets the SQL dialect from byte 363 of the reply.
TESSIN_API int32_t GetManRegInfo(marlo::GetManRegInfoReply* reply);

// ---------------------------------------------------------------- queries
// Recordset replies replace the content of `query`; on any non-zero return the
// query keeps its content. `ignored` is not read. With appendAccount the
// account clause " tJMYH_MainID = <id>" is added to the filter (after " and"
// when the filter is not empty). `separate` asks for a connection of its own.

TESSIN_API uint8_t GetYYS(int32_t value, TessinQuery query);
TESSIN_API uint8_t GetAccountRestMoney(int32_t ignored, TessinQuery query, int32_t commandCode,
                                       bool separate);
TESSIN_API uint8_t GetCZRecord(int32_t ignored, int32_t page, const char* filter,
                               TessinQuery query, bool appendAccount, bool separate);
TESSIN_API uint8_t GetJFRecord(int32_t ignored, int32_t page, const char* filter,
                               TessinQuery query, int32_t commandCode, bool appendAccount,
                               bool separate);
TESSIN_API uint8_t GetJFRecordNum(int32_t ignored, const char* filter,
                                  marlo::GetJFRecordNumReply* reply, int32_t commandCode,
                                  bool appendAccount);
TESSIN_API uint8_t GetCZRecordNum(int32_t ignored, const char* filter,
                                  marlo::GetCZRecordNumReply* reply, bool appendAccount);
TESSIN_API uint8_t GetJFXM(TessinQuery query);
TESSIN_API uint8_t GetCardType(TessinQuery query);
TESSIN_API uint8_t GetCity(TessinQuery query);
TESSIN_API uint8_t GetYYSTC(TessinQuery query);
TESSIN_API int32_t GetFXSRecord(TessinQuery query);
// Command 177 loads the recordset into query and returns 0; any other command
// returns the reply's first int32. An empty reply returns 5.
TESSIN_API int32_t OpenAndExec(TessinQuery query, int32_t commandCode, const char* sql);

// ---------------------------------------------------------------- sales and account movements
// The reply record is cleared, then filled from the reply; the library does not
// look at the server's result code in it.

TESSIN_API uint8_t AddMoney(marlo::AddMoneyRequest request, marlo::AddMoneyReply* reply,
                            int32_t commandCode, bool separate);
TESSIN_API uint8_t AddMQF(marlo::AddMQFRequest request, marlo::AddMQFReply* reply,
                          int32_t commandCode);
TESSIN_API uint8_t AddPhoneMoneyCard(marlo::AddPhoneMoneyCardRequest request,
                                     marlo::AddPhoneMoneyCardReply* reply);
TESSIN_API uint8_t AddPhoneNum(marlo::AddPhoneNumRequest request, marlo::AddPhoneNumReply* reply);
TESSIN_API uint8_t FXMoney(marlo::FXMoneyRequest request, marlo::FXMoneyReply* reply,
                           int32_t commandCode);
TESSIN_API uint8_t AddLeaveMes(marlo::AddLeaveMesRequest request, marlo::AddLeaveMesReply* reply);
TESSIN_API int32_t AddFXS(marlo::AddFXSRequest request, marlo::AddFXSReply* reply);
TESSIN_API int32_t FXSAddMoney(marlo::FXSAddMoneyRequest request, marlo::FXSAddMoneyReply* reply);
TESSIN_API int32_t UpdateFXS(marlo::UpdateFXSRequest request, marlo::UpdateFXSReply* reply);
TESSIN_API int32_t GetYYSID(marlo::GetYYSIDRequest request, marlo::GetYYSIDReply* reply);
// Ours, beyond the API: asks the server for the logged-in account's sale (a
// sale record, not a return) numbered saleSeq and attempt and made from this
// terminal (the library writes the fingerprint, as for sales), to settle a sale
// whose reply never came (command 320; the main connection, or one of its own
// when that is busy). 0 when the server answered, 4 no exchange, 7 no reply.
// The reply's status is 0 when the sale was booked: value the fen charged,
// balance the balance right after it (fen), recordId the record's MainID,
// text1 its TypeName (GBK), text2 its state `Type` as decimal text as it
// stands now: "-1" failed at the carrier (and refunded), "0" waiting, "1" at
// the carrier, "4", "5" or "6" done (a top-up ends at "5", other sales are
// booked at "4"); status 1 when no such sale was booked.
TESSIN_API uint8_t FindSale(int32_t saleSeq, uint8_t attempt, marlo::AddMoneyReply* reply);

// Sent without reading a reply: 0 or 4.
TESSIN_API int32_t MangSendInfo(marlo::MangSendInfoRequest request);
TESSIN_API int32_t AddMesInfo(marlo::AddMesInfoRequest request);

// ---------------------------------------------------------------- account and information

TESSIN_API uint8_t EditPw(marlo::EditPwRequest request);
// The account balance byte; 10 when the server's value is negative.
TESSIN_API uint8_t GetZHYE(void);
// The caller clears reply; a short reply leaves the rest as it was.
TESSIN_API uint8_t GetJFInfo(int32_t value, marlo::GetJFInfoReply* reply);
TESSIN_API int32_t GetGGInfo(marlo::GetGGInfoReply* reply);
TESSIN_API int32_t GetGGInfoFromDB(marlo::GetGGInfoFromDBRequest* request);
// Returns the server's status; on status 0 the record is replaced by the reply.
TESSIN_API int32_t GetJFConfigInfo(marlo::GetJFConfigInfoRequest* record);
// Message poll on the message connection. Once the request is out, offset 0
// of the record is -1 ("no message") unless the reply overwrites it.
TESSIN_API int32_t GetMesInfo(marlo::GetMesInfoReply* record);
// Customer look-up on the customer connection (or `connection`). Returns the
// server's status (the record is overwritten by the reply whatever it is), 4 or
// 7 on transport failures, or -1 right after sending when waitForReply is false.
TESSIN_API int32_t GetCusInfo(marlo::GetCusInfoRequest* record, int32_t commandCode,
                              bool waitForReply, TessinConnection* connection);
TESSIN_API int32_t GetCusInfoByNGBOSS(marlo::GetCusInfoByNGBOSSRequest* request,
                                      marlo::GetCusInfoByNGBOSSReply* reply,
                                      TessinConnection* connection);

}  // extern "C"
