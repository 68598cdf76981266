// Records the update check's notifications as the login window receives them.
#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "client/core/update/update_from_web.h"

namespace marlo::test {

struct UpdateNotes {
  std::vector<std::pair<int, std::string>> seen;

  TUpdateFromWeb::NotifyHandler handler(QObject* window) {
    return {window, [this](int kind, QString text) { seen.emplace_back(kind, text.toStdString()); }};
  }
  std::vector<int> kinds() const {
    std::vector<int> k;
    for (const auto& s : seen) k.push_back(s.first);
    return k;
  }
  // Kind 0 texts that contain the fragment.
  int count(const std::string& fragment) const {
    int n = 0;
    for (const auto& s : seen) n += s.first == 0 && s.second.find(fragment) != std::string::npos;
    return n;
  }
  bool finished() const { return !seen.empty() && seen.back().first == 10; }
};

}  // namespace marlo::test
