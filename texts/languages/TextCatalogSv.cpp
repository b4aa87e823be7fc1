// Swedish. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogSv final : public LanguageCatalog {
 public:
  explicit TextCatalogSv(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::sv, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Svenska");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogSv(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogSv>(std::move(cardinalResolver));
}

}  // namespace qb
