// Greek. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogEl final : public LanguageCatalog {
 public:
  explicit TextCatalogEl(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::el, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Ελληνικά");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogEl(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogEl>(std::move(cardinalResolver));
}

}  // namespace qb
