// French. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogFr final : public LanguageCatalog {
 public:
  explicit TextCatalogFr(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::fr, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Français");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogFr(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogFr>(std::move(cardinalResolver));
}

}  // namespace qb
