#pragma once

// The catalogs of the 21 languages besides English, one file each in this folder.

#include "texts/TextCatalog.h"

#include <memory>
#include <optional>

namespace qb {

// Builds the catalog of a locale: the English root for en, else that language's catalog, with
// the given cardinal resolver in its metadata (none: the language's built-in rule).
std::unique_ptr<const TextCatalog> buildTextCatalog(AppLocale locale, std::optional<PluralResolver> cardinalResolver = {});

// One per language file.
#define QB_LANGUAGE_FACTORY(Suffix) \
  std::unique_ptr<TextCatalog> makeTextCatalog##Suffix(std::optional<PluralResolver> cardinalResolver);
QB_LANGUAGE_FACTORY(Ar)
QB_LANGUAGE_FACTORY(Cs)
QB_LANGUAGE_FACTORY(De)
QB_LANGUAGE_FACTORY(El)
QB_LANGUAGE_FACTORY(Es)
QB_LANGUAGE_FACTORY(Fi)
QB_LANGUAGE_FACTORY(Fr)
QB_LANGUAGE_FACTORY(Id)
QB_LANGUAGE_FACTORY(It)
QB_LANGUAGE_FACTORY(Ja)
QB_LANGUAGE_FACTORY(Ko)
QB_LANGUAGE_FACTORY(Nl)
QB_LANGUAGE_FACTORY(Pl)
QB_LANGUAGE_FACTORY(Pt)
QB_LANGUAGE_FACTORY(Ro)
QB_LANGUAGE_FACTORY(Ru)
QB_LANGUAGE_FACTORY(Sv)
QB_LANGUAGE_FACTORY(Tr)
QB_LANGUAGE_FACTORY(Uk)
QB_LANGUAGE_FACTORY(ZhHans)
QB_LANGUAGE_FACTORY(ZhHant)
#undef QB_LANGUAGE_FACTORY

// The base of a language's catalog: its locale and resolver go into its own metadata.
class LanguageCatalog : public TextCatalog {
 protected:
  // Every language gives the product name on its own root, unchanged.
  LanguageCatalog(AppLocale locale, std::optional<PluralResolver> cardinalResolver)
      : TextCatalog(locale, std::move(cardinalResolver)) {
    markReplaced(&appName);
  }
};

}  // namespace qb
