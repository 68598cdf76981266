/*
 * Implements putting the process-wide state back to its start values, and the single instance
 * behind State(), a function-local static made on first use.
 */
#include "client/core/state/client_state.h"

namespace marlo {

void ClientState::reset() {
  AccountID = 0;
  UserNo.clear();
  LoginPW.clear();
  SaleSeq = 0;
  MinPayPWLen = 0;
  CheckIntervalMs = 0;
  CanReverse = CanQueryCustomer = CanAutoDeliver = CanManageSub = false;
  HomeURL.clear(), PickNumURL.clear(), OAURL.clear(), TBAddURL.clear();
  PPAddURL.clear(), WaterURL.clear(), PowerURL.clear();
  Dialect = DialectTokens{};
  ServerAdress.clear(), Adress.clear(), ApplicaName.clear(), PayItemName.clear(), BillMemo.clear();
  Port = ReadTimeOut = MesPort = 0;
  IsNeedPrint = IsNeedVoice = AutoFind = false;
  UserType = 0;
  moX.fill(0);
  moY.fill(0);
  LastLoginNo.clear();
  ServerAdressList.clear();
  ServerType = 0;
  MainGateway.clear();
  FenIP.clear();
  APIReady = false;
  SaleCount = 0;
  SaleAmount = Money();
  LastBulletin.clear();
  LastMesTime = 0.0;
  // Assigning fresh structs only clears the references; the workers and windows they pointed to
  // are not destroyed here.
  workers = Workers{};
  windows = SingleWindows{};
}

// fetch_add returns the old value, so the caller gets the new one: from 0 the first call returns
// 1, and concurrent callers get distinct numbers.
int32_t RaiseSaleSeq() { return State().SaleSeq.fetch_add(1) + 1; }

ClientState& State() {
  static ClientState state;
  return state;
}

}  // namespace marlo
