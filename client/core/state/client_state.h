// The client's process-wide state: who is logged in, what the server allowed,
// the local settings, the day's figures, and one reference to each worker and
// to each window that exists at most once.
//
// Texts are UTF-8 (GBK is only what goes on the wire and into files). The
// window thread owns every field; the two a worker writes (LastMesTime, and
// the day's figures through the window's handlers) are atomics or written on
// the window thread.
#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "common/dialect.h"
#include "common/money.h"

namespace marlo {

class TCheckNetState;
class TGetCardInfo;
class TGetCusInfo;
class TPlaySaound;
class TUpdateFromWeb;

// Windows that may be open at most once. The window sets its reference when it
// is created and the reference clears itself when the window is destroyed.
struct SingleWindows {
  QPointer<QObject> TAddPayForm;
  QPointer<QObject> TJFReFindForm;
  QPointer<QObject> TCZReFindForm;
  QPointer<QObject> TOtherPayReForm;
  QPointer<QObject> TFindAddPhoneForm;
  QPointer<QObject> TLeaveMesRecordForm;
  QPointer<QObject> TFindMoneyCardRecordForm;
  QPointer<QObject> TKjRecordForm;
  QPointer<QObject> TKDZJRecordForm;
  QPointer<QObject> TLEDGGRecordForm;
  QPointer<QObject> TSJYWRecordForm;
  QPointer<QObject> TAccountForm;
  QPointer<QObject> TAddKMForm;
  QPointer<QObject> TEditPWForm;
  QPointer<QObject> TAddKJForm;
  QPointer<QObject> TAddKDZJForm;
  QPointer<QObject> TAddLEDForm;
  QPointer<QObject> TLeaveMesForm;
  QPointer<QObject> TYCKMesForm;
  QPointer<QObject> TMesForm;
  QPointer<QObject> THostWebForm;
  QPointer<QObject> TPhoneLocalForm;
  QPointer<QObject> TJMYHForm;
  QPointer<QObject> TAddMoneyForm;
  QPointer<QObject> TGoodSailForm;
  QPointer<QObject> TTaoBaoForm;
};

struct Workers {
  QPointer<TCheckNetState> checkNetState;
  QPointer<TGetCardInfo> getCardInfo;
  QPointer<TGetCusInfo> getCusInfo;
  QPointer<TPlaySaound> playSound;
  QPointer<TUpdateFromWeb> updateFromWeb;
};

struct ClientState {
  // ---- from the login
  int32_t AccountID = 0;
  std::string UserNo;
  std::string LoginPW;  // as typed, not trimmed
  // Raised by the window thread and by the marketplace worker.
  std::atomic<int32_t> SaleSeq{0};
  int32_t MinPayPWLen = 0;
  int32_t CheckIntervalMs = 0;
  bool CanReverse = false;
  bool CanQueryCustomer = false;
  bool CanAutoDeliver = false;
  bool CanManageSub = false;
  std::string HomeURL, PickNumURL, OAURL, TBAddURL, PPAddURL, WaterURL, PowerURL;
  // The condition-text tokens of the server's SQL dialect.
  DialectTokens Dialect;

  // ---- from CliSet.ini (ServerAdress is also rewritten by the login)
  std::string ServerAdress, Adress, ApplicaName, PayItemName, BillMemo;
  int32_t Port = 0;
  int32_t ReadTimeOut = 0;  // seconds
  int32_t MesPort = 0;
  bool IsNeedPrint = false;
  bool IsNeedVoice = false;
  bool AutoFind = false;
  int32_t UserType = 0;
  std::array<int32_t, 8> moX{};
  std::array<int32_t, 8> moY{};
  // Read with them at the login window's show, used only there.
  std::string LastLoginNo;
  std::vector<std::string> ServerAdressList;
  int32_t ServerType = 0;
  std::string MainGateway;
  std::vector<std::string> FenIP;  // non-blank, trimmed

  // ---- run time
  bool APIReady = false;
  int32_t SaleCount = 0;
  Money SaleAmount;
  std::string LastBulletin;
  // Written by the network check worker's thread.
  std::atomic<double> LastMesTime{0.0};  // day count, see DateTime

  Workers workers;
  SingleWindows windows;

  // Back to the empty state of a fresh start (tests).
  void reset();
};

// The one instance of the process.
ClientState& State();

// The next sale sequence number: the client state's, raised by one.
int32_t RaiseSaleSeq();

}  // namespace marlo
