// Ukrainian. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogUk final : public LanguageCatalog {
 public:
  explicit TextCatalogUk(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::uk, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Українська");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogUk(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogUk>(std::move(cardinalResolver));
}

}  // namespace qb
