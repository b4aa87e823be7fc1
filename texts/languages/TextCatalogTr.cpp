// Turkish. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogTr final : public LanguageCatalog {
 public:
  explicit TextCatalogTr(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::tr, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Türkçe");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogTr(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogTr>(std::move(cardinalResolver));
}

}  // namespace qb
