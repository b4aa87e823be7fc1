// Romanian. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogRo final : public LanguageCatalog {
 public:
  explicit TextCatalogRo(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ro, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Română");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogRo(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogRo>(std::move(cardinalResolver));
}

}  // namespace qb
