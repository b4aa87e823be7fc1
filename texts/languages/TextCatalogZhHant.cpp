// Traditional Chinese. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogZhHant final : public LanguageCatalog {
 public:
  explicit TextCatalogZhHant(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::zhHant, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("繁體中文");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogZhHant(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogZhHant>(std::move(cardinalResolver));
}

}  // namespace qb
