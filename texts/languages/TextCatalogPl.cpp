// Polish. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogPl final : public LanguageCatalog {
 public:
  explicit TextCatalogPl(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::pl, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Polski");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogPl(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogPl>(std::move(cardinalResolver));
}

}  // namespace qb
