// Russian. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogRu final : public LanguageCatalog {
 public:
  explicit TextCatalogRu(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ru, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Русский");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogRu(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogRu>(std::move(cardinalResolver));
}

}  // namespace qb
