/*
 * Prepares the photo order grid. Each of the first four header items is tagged with its field
 * name, the last column stretches and the first is widened.
 */
#include "client/shell/web/photo_form.h"

#include <QHeaderView>

#include "ui_TPhotoForm.h"

namespace marlo {

TPhotoForm::TPhotoForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TPhotoForm>()) {
  ui->setupUi(this);
  // The grid's fields, by column.
  const char* fields[] = {"LXR", "LXFS", "NR", "DD"};
  // Expects the form to define at least four header items. The name goes under Qt::UserRole, so
  // the visible header text stays as the form sets it.
  for (int c = 0; c < 4; ++c) ui->DBGridEh1->horizontalHeaderItem(c)->setData(Qt::UserRole, QString::fromLatin1(fields[c]));
  ui->DBGridEh1->horizontalHeader()->setStretchLastSection(true);
  ui->DBGridEh1->setColumnWidth(0, 240);
}

TPhotoForm::~TPhotoForm() = default;

}  // namespace marlo
