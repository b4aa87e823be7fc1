/*
 * Maps each locale to the factory of its language catalog and hands that factory the optional
 * cardinal resolver. English is the root catalog, made by its default constructor, so a resolver
 * passed for en is dropped.
 */
#include "texts/languages/Languages.h"

namespace qb {

std::unique_ptr<const TextCatalog> buildTextCatalog(AppLocale locale, std::optional<PluralResolver> r) {
  switch (locale) {
    case AppLocale::en: return std::make_unique<TextCatalog>();
    // Only one case runs, so r is moved from just once.
    case AppLocale::ar: return makeTextCatalogAr(std::move(r));
    case AppLocale::cs: return makeTextCatalogCs(std::move(r));
    case AppLocale::de: return makeTextCatalogDe(std::move(r));
    case AppLocale::el: return makeTextCatalogEl(std::move(r));
    case AppLocale::es: return makeTextCatalogEs(std::move(r));
    case AppLocale::fi: return makeTextCatalogFi(std::move(r));
    case AppLocale::fr: return makeTextCatalogFr(std::move(r));
    case AppLocale::id: return makeTextCatalogId(std::move(r));
    case AppLocale::it: return makeTextCatalogIt(std::move(r));
    case AppLocale::ja: return makeTextCatalogJa(std::move(r));
    case AppLocale::ko: return makeTextCatalogKo(std::move(r));
    case AppLocale::nl: return makeTextCatalogNl(std::move(r));
    case AppLocale::pl: return makeTextCatalogPl(std::move(r));
    case AppLocale::pt: return makeTextCatalogPt(std::move(r));
    case AppLocale::ro: return makeTextCatalogRo(std::move(r));
    case AppLocale::ru: return makeTextCatalogRu(std::move(r));
    case AppLocale::sv: return makeTextCatalogSv(std::move(r));
    case AppLocale::tr: return makeTextCatalogTr(std::move(r));
    case AppLocale::uk: return makeTextCatalogUk(std::move(r));
    case AppLocale::zhHans: return makeTextCatalogZhHans(std::move(r));
    case AppLocale::zhHant: return makeTextCatalogZhHant(std::move(r));
  }
  // Reached only for a value outside the listed cases; such a value gets the English root, just as
  // en does.
  return std::make_unique<TextCatalog>();
}

}  // namespace qb
