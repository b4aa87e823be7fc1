// Simplified Chinese. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogZhHans final : public LanguageCatalog {
 public:
  explicit TextCatalogZhHans(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::zhHans, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("简体中文");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogZhHans(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogZhHans>(std::move(cardinalResolver));
}

}  // namespace qb
