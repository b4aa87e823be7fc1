/*
 * Builds and updates one device's card, deciding once, at construction, between a full card and a
 * flat placeholder. With neither a copy nor a paste callback the card gets skeleton boxes;
 * otherwise it gets a scrolling name, an address button, a status line and two progress buttons.
 * setContent is the single path for new data: it pushes the name, progress and address into the
 * child widgets and then calls restyle. restyle rebuilds the style sheet, shadow and icon only
 * when the colours, icon, theme darkness or pixel ratio differ from its previous call. The status
 * line is stored separately and coloured by styleStatus, which both setStatus and restyle call.
 */
#include "ui/pages/home/DeviceCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/SettingsState.h"
#include "texts/TextCatalog.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/CardShadow.h"
#include "ui/widgets/MarqueeLabel.h"
#include "ui/widgets/ProgressActionButton.h"
#include "ui/widgets/SkeletonText.h"

namespace qb {

QString shortIpLabel(const QString& address) {
  const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
  return QLatin1Char('#') + (dot < 0 ? address : address.mid(dot + 1));
}

// content_ is declared before placeholder_, so the placeholder test reads the content that was
// already moved in. A later setContent never changes the card's kind.
DeviceCard::DeviceCard(const TextCatalog& texts, DeviceCardContent content, std::function<const ColorScheme&()> scheme,
                       std::function<void(bool)> setShortenIp, QWidget* parent)
    : QFrame(parent),
      texts_(texts),
      content_(std::move(content)),
      placeholder_(!content_.onCopy && !content_.onPaste),
      scheme_(std::move(scheme)),
      setShortenIp_(std::move(setShortenIp)) {
  setObjectName(QStringLiteral("DeviceCard"));
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 12, 6);
  column->setSpacing(4);

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  icon_ = new QLabel;
  icon_->setFixedSize(40, 40);
  top->addWidget(icon_, 0, Qt::AlignVCenter);
  if (isPlaceholder()) {
    // The skeleton boxes take their widths from the name and address at 28 and 11 pixels, the same
    // sizes the real labels use.
    top->addWidget(new SkeletonText(content_.name, content_.foreground, 28), 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addWidget(new SkeletonText(content_.address, content_.foreground, 11), 0, Qt::AlignTop);
  } else {
    name_ = new MarqueeLabel;
    name_->setObjectName(QStringLiteral("DeviceName"));
    QFont big = font();
    big.setPixelSize(28);
    name_->setFont(big);
    top->addWidget(name_, 1, Qt::AlignVCenter);
    address_ = new QToolButton;
    address_->setObjectName(QStringLiteral("DeviceAddress"));
    address_->setCursor(Qt::PointingHandCursor);
    address_->setFocusPolicy(Qt::StrongFocus);
    QFont small = font();
    small.setPixelSize(11);
    small.setWeight(QFont::Medium);
    address_->setFont(small);
    // A click only reports the flipped preference. The shown address changes when setContent
    // brings content with the new shortenIp.
    connect(address_, &QToolButton::clicked, this, [this] {
      if (setShortenIp_) setShortenIp_(!content_.shortenIp);
    });
    top->addWidget(address_, 0, Qt::AlignTop);
  }
  column->addLayout(top);
  if (!isPlaceholder()) {
    statusLabel_ = new QLabel;
    statusLabel_->setObjectName(QStringLiteral("DevicePairingStatus"));
    statusLabel_->setTextFormat(Qt::PlainText);
    statusLabel_->setWordWrap(true);
    statusLabel_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    statusLabel_->setFont(textStyle(font(), TextRole::bodyMedium));
    statusLabel_->hide();
    // In line with the name, past the icon (a layout, so that it mirrors).
    auto* status = new QHBoxLayout;
    status->setContentsMargins(0, 0, 0, 0);
    // The spacing is the icon's 40-pixel width plus the row's 12-pixel spacing.
    status->addSpacing(40 + 12);
    status->addWidget(statusLabel_, 1);
    column->addLayout(status);
  }

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  if (isPlaceholder()) {
    buttons->addStretch(1);
    // Stretches of 1, 2 and 1 centre each skeleton box in roughly its half of the row, with
    // 14-pixel margins above and below.
    buttons->addWidget(new SkeletonText(texts_.actions.copy, content_.foreground, 14));
    buttons->addStretch(2);
    buttons->addWidget(new SkeletonText(texts_.actions.paste, content_.foreground, 14));
    buttons->addStretch(1);
    buttons->setContentsMargins(0, 14, 0, 14);
  } else {
    copy_ = new ProgressActionButton(texts_.actions.copy, Glyph::copy, scheme_);
    copy_->setObjectName(QStringLiteral("DeviceCopyButton"));
    paste_ = new ProgressActionButton(texts_.actions.paste, Glyph::contentPaste, scheme_);
    paste_->setObjectName(QStringLiteral("DevicePasteButton"));
    connect(copy_, &QAbstractButton::clicked, this, [this] {
      if (content_.onCopy) content_.onCopy();
    });
    connect(paste_, &QAbstractButton::clicked, this, [this] {
      if (content_.onPaste) content_.onPaste();
    });
    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("DeviceCardDivider"));
    divider->setFixedSize(1, 24);
    buttons->addWidget(copy_, 1);
    buttons->addWidget(divider, 0, Qt::AlignVCenter);
    buttons->addWidget(paste_, 1);
  }
  column->addLayout(buttons);
  // Sets the initial text, progress and style through the same path as later updates. style_ is
  // still empty here, so restyle always applies a full style the first time.
  setContent(content_);
}

QList<QWidget*> DeviceCard::focusOrder() const {
  QList<QWidget*> order;
  // Null members are skipped, so a placeholder card gives an empty list.
  for (QWidget* w : {static_cast<QWidget*>(address_), static_cast<QWidget*>(copy_), static_cast<QWidget*>(paste_)})
    if (w) order << w;
  return order;
}

void DeviceCard::restyle() {
  const ColorScheme& s = scheme_();
  const QColor background = content_.background.value_or(cardSurfaceColor(s));
  // A card's style sheet and icon cost more than the rest of it: they are made again only when
  // what they show changes, not on every new name or address.
  const Style style{background, content_.foreground, content_.icon, s.isDark(), devicePixelRatioF()};
  if (style_ == style) return;
  style_ = style;
  // The address colour is the half-faded foreground, adjusted by readableOver to reach
  // kTextContrast against the background.
  setStyleSheet(QStringLiteral("QFrame#DeviceCard { background: %1; border-radius: 12px; }\n"
                               "QFrame#DeviceCardDivider { background: %2; }\n"
                               "QToolButton#DeviceAddress { color: %3; padding: 2px 6px; border-radius: 8px; }\n")
                    .arg(cssColor(background), cssColor(faded(content_.foreground, 0.3)),
                         cssColor(readableOver(faded(content_.foreground, 0.5), background, kTextContrast))));
  if (isPlaceholder()) {
    setGraphicsEffect(nullptr);
  } else {
    // A card stands on a soft shadow; a placeholder is flat. The shadow is drawn, not blurred:
    // a list of cards repaints many of them at once.
    auto* shadow = qobject_cast<CardShadowEffect*>(graphicsEffect());
    if (!shadow) {
      // The effect is created once and reused on later restyles. Only its colour follows the
      // theme: alpha 90 of 255 in dark themes, 40 in light ones.
      shadow = new CardShadowEffect(12, 3, 1, this);
      setGraphicsEffect(shadow);
    }
    shadow->setColor(QColor(0, 0, 0, s.isDark() ? 90 : 40));
  }
  icon_->setPixmap(glyphPixmap(content_.icon, content_.foreground, 40, devicePixelRatioF()));
  // The skeletons have no stored pointers, so they are found among the children to take the new
  // foreground.
  for (SkeletonText* skeleton : findChildren<SkeletonText*>()) skeleton->setColor(content_.foreground);
  if (name_) name_->setColor(content_.foreground);
  if (copy_) copy_->setContentColor(content_.foreground);
  if (paste_) paste_->setContentColor(content_.foreground);
  styleStatus();
}

void DeviceCard::setContent(DeviceCardContent content) {
  content_ = std::move(content);
  if (name_) name_->setText(content_.name);
  if (copy_) copy_->setProgress(content_.receiveProgress);
  if (paste_) paste_->setProgress(content_.sendProgress);
  updateAddress();
  restyle();
}

void DeviceCard::setStatus(std::optional<DeviceCardStatus> status) {
  // Returns early on a placeholder, which has no status label, and when the status is unchanged,
  // so repeating an equal status costs nothing.
  if (!statusLabel_ || status == status_) return;
  status_ = std::move(status);
  statusLabel_->setText(status_ ? status_->text : QString());
  // The accessible name mirrors the visible text and is empty once the status is cleared.
  statusLabel_->setAccessibleName(statusLabel_->text());
  statusLabel_->setVisible(status_.has_value());
  styleStatus();
}

void DeviceCard::styleStatus() {
  if (!statusLabel_ || !status_) return;
  // A failed status uses the scheme's error colour and any other uses the card's foreground, which
  // is why restyle calls this as well.
  const QColor color = status_->failed ? scheme_().error : content_.foreground;
  statusLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
}

void DeviceCard::updateAddress() {
  if (!address_) return;
  // A shortened address moves the full address into the tooltip; an unshortened one clears the
  // tooltip. Screen readers get the full address either way.
  if (content_.shortenIp) {
    address_->setText(shortIpLabel(content_.address));
    address_->setToolTip(content_.address);
  } else {
    address_->setText(content_.address);
    address_->setToolTip(QString());
  }
  address_->setAccessibleName(content_.address);
}

}  // namespace qb
