// Portuguese. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogPt final : public LanguageCatalog {
 public:
  explicit TextCatalogPt(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::pt, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Português");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogPt(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogPt>(std::move(cardinalResolver));
}

}  // namespace qb
