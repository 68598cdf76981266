#include "client/platform/two_decimals.h"

#include <QDoubleValidator>
#include <QLineEdit>

namespace marlo {

// Limits the box to numbers from 0 to top with at most two decimals, read in the C locale so '.'
// is the separator.
void AcceptTwoDecimals(QLineEdit* box, double top) {
  auto* validator = new QDoubleValidator(0, top, 2, box);
  validator->setNotation(QDoubleValidator::StandardNotation);
  validator->setLocale(QLocale::c());
  box->setValidator(validator);
}

}  // namespace marlo
