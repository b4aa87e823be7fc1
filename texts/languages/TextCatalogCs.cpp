// Czech. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogCs final : public LanguageCatalog {
 public:
  explicit TextCatalogCs(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::cs, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Čeština");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogCs(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogCs>(std::move(cardinalResolver));
}

}  // namespace qb
