/*
 * Builds the about dialog from three sources: the program name from the settings file under
 * programDir, the build constants with GetViso, and an HTML table of ShippedLibraries shown in a
 * text browser. Every widget is made in the constructor and owned by the dialog through its parent
 * pointer.
 */
#include "client/help/about/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "client/core/settings/cliset.h"
#include "client/help/about/build_info.h"
#include "client/help/about/licences.h"
#include "tessin/tessin.h"

namespace marlo::help {
namespace {

QString LicenceTable() {
  QString html = QStringLiteral(
      "<table cellspacing=0 cellpadding=3 border=1 style='border-collapse:collapse'>"
      "<tr><th>库</th><th>用途</th><th>许可证</th><th>软件包</th></tr>");
  // Adds one row per library, in the order ShippedLibraries gives them, with each UTF-8 field
  // converted to QString.
  for (const ShippedLibrary& l : ShippedLibraries()) {
    html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                .arg(QString::fromUtf8(l.name), QString::fromUtf8(l.use), QString::fromUtf8(l.licence),
                     QString::fromUtf8(l.package));
  }
  // The angle brackets are written as entities, so the placeholder shows as text rather than being
  // read as a tag.
  html += QStringLiteral("</table><p>各库许可证的完整文本见 /usr/share/doc/&lt;软件包&gt;/copyright。</p>");
  return html;
}

}  // namespace

AboutBox::AboutBox(const std::string& programDir, QWidget* parent) : QDialog(parent) {
  const IniFile ini(CliSetPath(programDir));
  QString name = QString::fromStdString(ReadSettingText(ini, "ApplicaName"));
  // A missing setting, or one that is blank or only spaces, falls back to the fixed name.
  if (name.trimmed().isEmpty()) name = QStringLiteral("Marlo");
  setWindowTitle(QStringLiteral("关于 ") + name);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(640, 520);

  auto* title = new QLabel(name, this);
  title->setObjectName("labName");
  QFont big = title->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  // The second arg call fills %3, because it is the lowest marker still left once the first call
  // has filled %1 and %2.
  auto* facts = new QLabel(QStringLiteral("版本：%1<br>编译日期：%2<br>接口库版本：%3")
                               .arg(QString::fromUtf8(kBuildVersion), QString::fromUtf8(kBuildDate))
                               .arg(GetViso()),
                           this);
  facts->setObjectName("labVersion");
  auto* licences = new QTextBrowser(this);
  licences->setObjectName("wbLicences");
  licences->setHtml(LicenceTable());
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName("btnOK");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(facts);
  layout->addWidget(new QLabel(QStringLiteral("随程序提供的库："), this));
  // Stretch factor 1 gives the licence table any extra height when the dialog is resized.
  layout->addWidget(licences, 1);
  layout->addWidget(buttons);
}

}  // namespace marlo::help
