// The receipt template the program ships, for the receipt tests.
#pragma once

#include <QString>

#include <gtest/gtest.h>

#include "client/platform/receipt/receipt_template.h"

namespace marlo::test {

inline QString ShippedTemplatePath() { return QStringLiteral(MARLO_BINARY_DIR "/bin/templates/PayMoney.rpt"); }

inline receipt::ReceiptTemplate ShippedTemplate() {
  receipt::LoadedTemplate loaded = receipt::LoadTemplate(ShippedTemplatePath());
  EXPECT_TRUE(loaded.receipt.has_value()) << loaded.error.toStdString();
  return loaded.receipt.value_or(receipt::ReceiptTemplate{});
}

}  // namespace marlo::test
