// Indonesian. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogId final : public LanguageCatalog {
 public:
  explicit TextCatalogId(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::id, std::move(cardinalResolver)) {
    // Indonesian gives its own name in English.
    settings.translation.languageName = QStringLiteral("Indonesian");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogId(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogId>(std::move(cardinalResolver));
}

}  // namespace qb
