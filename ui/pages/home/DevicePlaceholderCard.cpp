/*
 * Builds a faded sample device card and wraps it in a Shimmer that animates while a scan runs.
 * Colours come from the scheme_ callback, read once in the constructor and again in restyle, so a
 * theme switch needs only a restyle call. setScanning and isShimmering pass straight through to
 * the shimmer.
 */
#include "ui/pages/home/DevicePlaceholderCard.h"

#include <QVBoxLayout>

#include "ui/pages/home/DeviceCard.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

DevicePlaceholderCard::DevicePlaceholderCard(const TextCatalog& texts, bool scanning, bool shortenIp,
                                             std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QWidget(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("DevicePlaceholderCard"));
  const ColorScheme& s = scheme_();
  DeviceCardContent content;
  content.icon = Glyph::devices;
  content.name = QStringLiteral("Placeholder");
  content.address = QStringLiteral("192.168.0.1");
  content.shortenIp = shortenIp;
  // Half-strength surface and 0.15-strength content make this card look faint next to real device
  // cards.
  content.background = faded(cardSurfaceColor(s), 0.5);
  content.foreground = faded(cardContentColor(s), 0.15);
  card_ = new DeviceCard(texts, content, scheme_, {});
  shimmer_ = new Shimmer(card_, scanning, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(shimmer_);
}

void DevicePlaceholderCard::restyle() {
  const ColorScheme& s = scheme_();
  // Starts from the card's current content, so the icon, name, address and shortenIp stay as they
  // are. Only the two colours are recomputed, with the same factors as the constructor.
  DeviceCardContent content = card_->content();
  content.background = faded(cardSurfaceColor(s), 0.5);
  content.foreground = faded(cardContentColor(s), 0.15);
  card_->setContent(std::move(content));
}

void DevicePlaceholderCard::setScanning(bool scanning) { shimmer_->setShimmerEnabled(scanning); }

bool DevicePlaceholderCard::isShimmering() const { return shimmer_->isAnimating(); }

}  // namespace qb
