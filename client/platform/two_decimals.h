// A box for an amount or a quantity with up to two decimals ("1.5", "12.30"),
// whatever the system's locale.
#pragma once

class QLineEdit;

namespace marlo {

void AcceptTwoDecimals(QLineEdit* box, double top);

}  // namespace marlo
