// Japanese. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogJa final : public LanguageCatalog {
 public:
  explicit TextCatalogJa(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ja, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("日本語");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogJa(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogJa>(std::move(cardinalResolver));
}

}  // namespace qb
