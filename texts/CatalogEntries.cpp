/*
 * Flattens a TextCatalog into a list of entries keyed by dotted paths and writes them as a nested
 * JSON language file. catalogEntries fills an EntryList through the included line list. Each add
 * overload picks the entry kind from the text's type and asks the catalog whether it replaced that
 * member. catalogToJson nests the entries by path, and languageFileBytes serialises the result.
 */
#include "texts/CatalogEntries.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

// Holds a reference to the catalog, so it must not outlive it.
struct EntryList {
  const TextCatalog& catalog;
  std::vector<CatalogEntry> entries;

  void push(QString path, CatalogEntry::Kind kind, const void* text, QString plain, PluralForms forms,
            QStringList items) {
    // The replaced flag is looked up by the member's address, so `text` must be the catalog's own
    // member, not a copy.
    entries.push_back({std::move(path), kind, std::move(plain), std::move(forms), std::move(items),
                       catalog.replaces(text)});
  }
  void add(QString path, const QString& text) { push(std::move(path), CatalogEntry::Kind::text, &text, text, {}, {}); }
  template <class... Values>
  void add(QString path, const TextWith<Values...>& text) {
    push(std::move(path), CatalogEntry::Kind::values, &text, text.pattern(), {}, {});
  }
  void add(QString path, const PluralText& text) {
    push(std::move(path), CatalogEntry::Kind::plural, &text, {}, text.forms(), {});
  }
  void add(QString path, const QStringList& list) {
    push(std::move(path), CatalogEntry::Kind::list, &list, {}, {}, list);
  }
};

// Writes only the forms that exist, in the fixed order zero to other: a text with one and other
// gives {"one": ..., "other": ...}.
nlohmann::ordered_json formsToJson(const PluralForms& forms) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const std::pair<const char*, PluralCategory> categories[] = {
      {"zero", PluralCategory::zero}, {"one", PluralCategory::one},   {"two", PluralCategory::two},
      {"few", PluralCategory::few},   {"many", PluralCategory::many}, {"other", PluralCategory::other}};
  for (const auto& [name, category] : categories)
    if (const auto& form = forms.form(category)) out[name] = form->toStdString();
  return out;
}

}  // namespace

std::vector<CatalogEntry> catalogEntries(const TextCatalog& c) {
  EntryList list{c, {}};
  // Named add so that each line of the included list can call add(path, text).
  auto add = [&list](QString path, const auto& text) { list.add(std::move(path), text); };
  // One line per text of TextCatalog.h, in declaration order (texts/tools/catalog_entries.py).
#include "texts/CatalogEntryList.inc"
  return std::move(list.entries);
}

nlohmann::ordered_json catalogToJson(const TextCatalog& catalog) {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (const CatalogEntry& entry : catalogEntries(catalog)) {
    const QStringList parts = entry.path.split(u'.');
    nlohmann::ordered_json* node = &root;
    // "settings.themes.themeDark" walks to root["settings"]["themes"], and operator[] creates each
    // missing object; a repeated path overwrites the earlier slot.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) node = &(*node)[parts[i].toStdString()];
    nlohmann::ordered_json& slot = (*node)[parts.back().toStdString()];
    switch (entry.kind) {
      case CatalogEntry::Kind::text:
      // A text with values is written as its pattern, placeholders and all.
      case CatalogEntry::Kind::values: slot = entry.text.toStdString(); break;
      case CatalogEntry::Kind::plural: slot = formsToJson(entry.forms); break;
      case CatalogEntry::Kind::list: {
        slot = nlohmann::ordered_json::array();
        for (const QString& item : entry.list) slot.push_back(item.toStdString());
        break;
      }
    }
  }
  return root;
}

QByteArray languageFileBytes(const TextCatalog& catalog) {
  const std::string text = catalogToJson(catalog).dump(2, ' ', false) + "\n";
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qb
