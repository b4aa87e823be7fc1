// Arabic. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogAr final : public LanguageCatalog {
 public:
  explicit TextCatalogAr(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::ar, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("العربية");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogAr(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogAr>(std::move(cardinalResolver));
}

}  // namespace qb
