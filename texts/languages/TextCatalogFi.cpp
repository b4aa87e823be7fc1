// Finnish. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogFi final : public LanguageCatalog {
 public:
  explicit TextCatalogFi(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::fi, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Suomi");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogFi(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogFi>(std::move(cardinalResolver));
}

}  // namespace qb
