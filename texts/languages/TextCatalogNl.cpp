// Dutch. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogNl final : public LanguageCatalog {
 public:
  explicit TextCatalogNl(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::nl, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Nederlands");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogNl(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogNl>(std::move(cardinalResolver));
}

}  // namespace qb
