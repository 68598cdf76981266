// Built as its own module (libmarlo_webview.so) beside the program.
#include <QWebEnginePage>
#include <QWebEngineView>

#include "client/shell/web/engine/web_engine_module.h"

namespace {

// Pages at outside addresses are not ours: their script errors stay silent.
class QuietPage final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

}  // namespace

extern "C" __attribute__((visibility("default"))) QWidget* marlo_create_web_view(QWidget* parent) {
  auto* view = new QWebEngineView(parent);
  view->setPage(new QuietPage(view));
  return view;
}
