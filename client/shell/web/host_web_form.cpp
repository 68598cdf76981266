/*
 * A child window whose browser comes from CreateWebPage and sits in the layWeb layout. The
 * constructor registers the window in the client state's window table. Navigate always clears to
 * about:blank first.
 */
#include "client/shell/web/host_web_form.h"

#include "client/core/state/client_state.h"
#include "client/shell/web/web_page.h"
#include "ui_THostWebForm.h"

namespace marlo {

THostWebForm::THostWebForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::THostWebForm>()) {
  ui->setupUi(this);
  WebBrowser1 = CreateWebPage(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  ui->layWeb->addWidget(WebBrowser1);
  State().windows.THostWebForm = this;
}

THostWebForm::~THostWebForm() = default;

void THostWebForm::Navigate(const QString& address) {
  WebBrowser1->navigate(QUrl(QStringLiteral("about:blank")));
  // A blank or whitespace-only address leaves the page at about:blank. Otherwise the trimmed text
  // is parsed leniently by fromUserInput.
  if (!address.trimmed().isEmpty()) WebBrowser1->navigate(QUrl::fromUserInput(address.trimmed()));
}

}  // namespace marlo
