// Italian. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogIt final : public LanguageCatalog {
 public:
  explicit TextCatalogIt(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::it, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Italiano");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogIt(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogIt>(std::move(cardinalResolver));
}

}  // namespace qb
