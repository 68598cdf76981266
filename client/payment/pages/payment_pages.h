// The pages of the payment window other than the top-up page. Each is its
// own .ui file under client/forms; the frame only hosts them. A page that
// grows logic of its own becomes a class of its own in this folder.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TNumberPage;
class TCardPage;
class TGameCardPage;
}  // namespace Ui

namespace marlo {

class TDataGrid;

template <class Form>
class TPaymentPage final : public QWidget {
 public:
  explicit TPaymentPage(QWidget* parent = nullptr);
  ~TPaymentPage() override;
  TPaymentPage(const TPaymentPage&) = delete;
  TPaymentPage& operator=(const TPaymentPage&) = delete;
  Form& ui() { return *ui_; }

 private:
  std::unique_ptr<Form> ui_;
};

using TCardPage = TPaymentPage<Ui::TCardPage>;
using TGameCardPage = TPaymentPage<Ui::TGameCardPage>;

// The number selection page: its number grid dbgKZXH keeps its layout in
// "CLI_PHONENUM.ini".
class TNumberPage final : public QWidget {
 public:
  explicit TNumberPage(QWidget* parent = nullptr);
  ~TNumberPage() override;
  TNumberPage(const TNumberPage&) = delete;
  TNumberPage& operator=(const TNumberPage&) = delete;
  Ui::TNumberPage& ui() { return *ui_; }
  TDataGrid* dbgKZXH = nullptr;

 private:
  std::unique_ptr<Ui::TNumberPage> ui_;
};

}  // namespace marlo
