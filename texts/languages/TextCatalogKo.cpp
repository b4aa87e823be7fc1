// Korean. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogKo final : public LanguageCatalog {
 public:
  explicit TextCatalogKo(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ko, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("한국어");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogKo(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogKo>(std::move(cardinalResolver));
}

}  // namespace qb
