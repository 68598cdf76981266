/*
 * Chooses the browser widget for a window. A factory installed by SetWebPageFactory comes first,
 * then the web engine from a module loaded once on demand. Failing both, a QTextBrowser page shows
 * the address as a link. Both built-in pages append every URL to history_ before acting on it.
 */
#include "client/shell/web/web_page.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "client/core/state/program_dir.h"
#include "client/core/workers/on_demand_library.h"
#include "client/shell/web/engine/web_engine_module.h"

namespace marlo {
namespace {

WebPageFactory& Factory() {
  // Empty until SetWebPageFactory installs one. An empty std::function tests false, which sends
  // CreateWebPage on to the engine.
  static WebPageFactory factory;
  return factory;
}

QVBoxLayout* BareLayout(QWidget* w) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  return layout;
}

// The engine's view, from the module, addressed through its url property.
class EnginePage final : public WebPage {
 public:
  EnginePage(QWidget* view, QWidget* parent) : WebPage(parent), view_(view) {
    // The view is created without a parent; reparenting makes this page own it and delete it.
    view_->setParent(this);
    BareLayout(this)->addWidget(view_);
  }
  void navigate(const QUrl& url) override {
    history_ << url;
    view_->setProperty("url", url);
  }

 private:
  QWidget* view_;
};

// Without the engine: the address, so the operator can open it elsewhere.
class PlainPage final : public WebPage {
 public:
  explicit PlainPage(QWidget* parent) : WebPage(parent), text_(new QTextBrowser(this)) {
    text_->setOpenExternalLinks(true);
    BareLayout(this)->addWidget(text_);
  }
  void navigate(const QUrl& url) override {
    history_ << url;
    // Hosts send about:blank before each real address, so this clears the previous link instead of
    // showing a link to the blank page.
    if (url == QUrl(QStringLiteral("about:blank"))) {
      text_->clear();
      return;
    }
    // Escaped so that characters in the address cannot alter the surrounding HTML.
    const QString a = url.toString().toHtmlEscaped();
    text_->setHtml(QStringLiteral("<p>网页浏览组件未能加载，请用浏览器打开：</p><p><a href=\"%1\">%1</a></p>").arg(a));
  }

 private:
  QTextBrowser* text_;
};

CreateWebViewFn LoadEngine() {
  // Statics: the module is loaded and the symbol resolved once per process. Every later call
  // reuses that result, a failure included.
  static OnDemandLibrary module(JoinPath(ProgramDirectory(), MARLO_WEBVIEW_MODULE));
  static const CreateWebViewFn create = module.resolve(kCreateWebViewSymbol);
  return module.available("web pages shown as links") ? create : nullptr;
}

}  // namespace

WebPage* CreateWebPage(QWidget* parent) {
  if (Factory()) return Factory()(parent);
  if (CreateWebViewFn create = LoadEngine()) {
    // The engine's factory may return nullptr when it cannot start; that case also falls back to
    // the plain page.
    if (QWidget* view = create(nullptr)) return new EnginePage(view, parent);
  }
  return new PlainPage(parent);
}

void SetWebPageFactory(WebPageFactory factory) { Factory() = std::move(factory); }

}  // namespace marlo
