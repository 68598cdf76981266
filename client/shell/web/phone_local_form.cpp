/*
 * A child window showing the login's OA address in a WebPage. The page is created and the window
 * registered in the client state at construction. Navigation waits for the first show.
 */
#include "client/shell/web/phone_local_form.h"

#include "client/core/state/client_state.h"
#include "client/shell/web/web_page.h"
#include "ui_TPhoneLocalForm.h"

namespace marlo {

TPhoneLocalForm::TPhoneLocalForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TPhoneLocalForm>()) {
  ui->setupUi(this);
  // The toolbar is hidden, yet its actions stay connected to their slots.
  ui->ToolBar1->hide();
  WebBrowser1 = CreateWebPage(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  ui->layWeb->addWidget(WebBrowser1);
  connect(ui->tbtnSel, &QAction::triggered, this, &TPhoneLocalForm::tbtnSelClick);
  connect(ui->tbtnClose, &QAction::triggered, this, &TPhoneLocalForm::tbtnCloseClick);
  State().windows.TPhoneLocalForm = this;
}

TPhoneLocalForm::~TPhoneLocalForm() = default;

void TPhoneLocalForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // shown_ makes later shows, for example after a hide, keep the current page instead of reloading
  // it.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TPhoneLocalForm::FormShow() {
  // OAURL is read at first show, not at construction. An empty value leaves the page blank.
  const QString address = QString::fromStdString(State().OAURL).trimmed();
  if (!address.isEmpty()) WebBrowser1->navigate(QUrl::fromUserInput(address));
}

void TPhoneLocalForm::tbtnCloseClick() { close(); }

}  // namespace marlo
