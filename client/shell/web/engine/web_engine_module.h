// The web engine module's one entry point, looked up by name when the first
// web page is opened.
#pragma once

class QWidget;

namespace marlo {

// A QWebEngineView (its "url" property navigates) whose page keeps script
// errors to itself; nullptr when the engine cannot start.
using CreateWebViewFn = QWidget* (*)(QWidget* parent);
inline constexpr char kCreateWebViewSymbol[] = "marlo_create_web_view";

}  // namespace marlo
