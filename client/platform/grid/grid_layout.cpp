// The column layout of a record grid in an INI file: one key per column,
// "<grid name>.<field>" = "position,width,sort marker,visible,sort index,
// drop-down rows,drop-down width,0,0", the shape the program's layout files
// have always had.
#include <QFile>
#include <QHeaderView>

#include <algorithm>
#include <optional>
#include <utility>

#include "client/core/settings/ini_file.h"
#include "client/platform/grid/data_grid_impl.h"

namespace marlo {
namespace {

constexpr int kDropDownRows = 7;
constexpr int kMaxWidth = 10'000;

std::string pathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A field shown in a second column (a value and its pick list) keys that
// column "<grid name>.<field>.2", so each column keeps its own place.
std::string keyOf(const TDataGrid& grid, std::size_t at) {
  const std::vector<GridColumn>& columns = grid.columns();
  int repeat = 1;
  for (std::size_t i = 0; i < at; ++i)
    if (columns[i].field == columns[at].field) ++repeat;
  QString key = grid.objectName() + u'.' + columns[at].field;
  if (repeat > 1) key += u'.' + QString::number(repeat);
  return key.toStdString();
}

// One column's saved values; a part that is missing or unreadable is empty.
struct SavedColumn {
  std::optional<int> position;
  std::optional<int> width;
  std::optional<bool> visible;
};

SavedColumn parseSaved(const std::string& value, int columnCount) {
  const QStringList parts = QString::fromStdString(value).split(u',');
  const auto part = [&parts](int i) -> std::optional<int> {
    bool ok = false;
    const int v = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(v) : std::nullopt;
  };
  SavedColumn saved;
  if (const auto p = part(0); p && *p >= 0 && *p < columnCount) saved.position = p;
  if (const auto w = part(1); w && *w > 0 && *w <= kMaxWidth) saved.width = w;
  if (const auto v = part(3); v && (*v == 0 || *v == 1)) saved.visible = *v == 1;
  return saved;
}

}  // namespace

bool TDataGrid::saveLayout(const QString& iniPath, const QString& section) const {
  const QHeaderView* titles = horizontalHeader();
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < columnCount(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    const bool shown = !isColumnHidden(i);
    const int width = shown ? titles->sectionSize(i) : d->widths[at];
    const QString value = QString::asprintf("%d,%d,%d,%d,%d,%d,%d,%d,%d", titles->visualIndex(i), width,
                                            d->markers[at], shown ? 1 : 0, 0, kDropDownRows, 0, 0, 0);
    entries.emplace_back(keyOf(*this, at), value.toStdString());
  }
  // The section is erased and written again in one go.
  IniFile ini(pathOf(iniPath));
  return ini.replaceSection(section.toStdString(), entries);
}

bool TDataGrid::restoreLayout(const QString& iniPath, const QString& section, GridLayoutParts parts) {
  IniFile ini(pathOf(iniPath));
  if (!ini.reload()) return false;
  const std::string name = section.toStdString();
  QHeaderView* titles = horizontalHeader();
  std::vector<std::pair<int, int>> moves;  // position, column
  for (int i = 0; i < columnCount(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string key = keyOf(*this, at);
    if (!ini.keyExists(name, key)) continue;
    const SavedColumn saved = parseSaved(ini.readString(name, key), columnCount());
    if (parts.visible && saved.visible && *saved.visible == isColumnHidden(i)) {
      if (!*saved.visible) d->widths[at] = titles->sectionSize(i);
      setColumnHidden(i, !*saved.visible);
      if (*saved.visible) titles->resizeSection(i, d->widths[at]);
    }
    if (parts.width && saved.width) {
      d->widths[at] = *saved.width;
      titles->resizeSection(i, *saved.width);  // a hidden column gets it when shown
    }
    if (parts.position && saved.position) moves.emplace_back(*saved.position, i);
  }
  // Lowest position first, so each column lands where it was.
  std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [position, column] : moves) titles->moveSection(titles->visualIndex(column), position);
  return true;
}

}  // namespace marlo
