// What the payment window benchmarks share: an in-process demo topupd on
// loopback, the demo agent logged in, boxes answered by script, and the
// main window with the payment window open and its city list filled.
#pragma once

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

#include "client/core/data/pub_data.h"
#include "client/core/state/client_state.h"
#include "client/payment/add_pay_form.h"
#include "client/platform/message_boxes.h"
#include "client/shell/app/application_setup.h"
#include "client/shell/login/login_logic.h"
#include "client/shell/main/main_form.h"
#include "tessin/tessin.h"
#include "topupd_bench.h"

namespace marlo::bench {

class PaymentBenchWindow {
 public:
  // The run's folder is named after the benchmark; boxes answers the questions.
  PaymentBenchWindow(const char* name, std::unique_ptr<ui::ScriptedBoxes> boxes)
      : folder_(name) {
    if (!folder_.ok()) return;
    server_ = StartServer(DemoServerOptions(folder_.file("topupd.db")));
    if (!server_) return;
    data_.create({std::string(MARLO_SOURCE_DIR) + "/common/DRJF.xml", folder_.file("clidata.db")}, {});
    SetTransportSecurity(nullptr, true);  // the demo server of the benchmarks speaks in clear
    if (!InitAPI("127.0.0.1", server_->MainPort(), 3, server_->MessagePort())) return;
    LoginReply reply{};
    const uint8_t rc = Login(DemoLogin(), &reply);
    if (rc != 0 || reply.result != 0) {
      std::fprintf(stderr, "login failed (%d)\n", rc);
      return;
    }
    ApplyLoginReply(reply, State());
    State().UserNo = "8001";
    State().UserType = 1;
    State().IsNeedPrint = false;
    ui::SetBoxResponder(std::move(boxes));

    MainFormOptions options;
    options.programDir = folder_.file("");
    options.startWorkers = false;
    main_ = std::make_unique<TMainForm>(options);
    main_->show();
    window_ = std::make_unique<TAddPayForm>(*main_);
    window_->show();
    GetCity(&data_.adqCity);
    window_->LoadCatalogs();
  }
  ~PaymentBenchWindow() {
    window_.reset();
    main_.reset();
    CloseAPI(true);
  }
  PaymentBenchWindow(const PaymentBenchWindow&) = delete;
  PaymentBenchWindow& operator=(const PaymentBenchWindow&) = delete;

  // Null when the server, the login or the window did not come up.
  TAddPayForm* window() const { return window_.get(); }
  std::string file(const std::string& name) const { return folder_.file(name); }

 private:
  RunFolder folder_;
  std::unique_ptr<topupd::Server> server_;
  TdmPubData data_;
  std::unique_ptr<TMainForm> main_;
  std::unique_ptr<TAddPayForm> window_;
};

}  // namespace marlo::bench
