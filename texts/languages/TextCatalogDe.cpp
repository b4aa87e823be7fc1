// German. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogDe final : public LanguageCatalog {
 public:
  explicit TextCatalogDe(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::de, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Deutsch");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogDe(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogDe>(std::move(cardinalResolver));
}

}  // namespace qb
