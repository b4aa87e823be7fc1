#pragma once

// Every text of a catalog by its path ("settings.themes.themeDark"), for the language files.

#include "texts/TextCatalog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

namespace qb {

struct CatalogEntry {
  enum class Kind { text, values, plural, list };
  QString path;  // sections and key joined by "."; the product name is "appName"
  Kind kind = Kind::text;
  QString text;  // a plain text, or the pattern of a text with values ("<device> is offline")
  PluralForms forms;
  QStringList list;
  bool replaced = false;  // the catalog's own text rather than the English one
};

// In catalog order: the product name, then the sections in order, nested sections in place.
std::vector<CatalogEntry> catalogEntries(const TextCatalog& catalog);

// The catalog as one JSON object: a nested object per section, a plural text as an object of its
// forms, a list as an array; the places of texts with values written as "<name>".
nlohmann::ordered_json catalogToJson(const TextCatalog& catalog);

// The built-in language file of a catalog: catalogToJson indented by two blanks, UTF-8, final newline.
QByteArray languageFileBytes(const TextCatalog& catalog);

}  // namespace qb
