// The built-in pictures of the login and main windows, drawn rather than
// shipped: a file of the same name beside the program replaces them.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace marlo {

QPixmap BuiltInBanner(const QSize& size, const QString& title);

}  // namespace marlo
