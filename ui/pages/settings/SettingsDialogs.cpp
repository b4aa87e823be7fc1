/*
 * Provides the small dialogs of the settings page and the helpers they share. dialogButton tags
 * each action button with a "buttonRole" property, and the dialog constructors read it back to
 * tell Cancel from OK. ValueInputDialog wraps a field built by makeField and closes with its
 * trimmed text; callers turn that text into values with historyDepthFromInput or cleanDeviceName.
 * ThemeDialog lists ChoiceRadioButton rows in the same order as its ThemeMode array. A choice
 * closes the dialog, stores the mode and, after a delay, applies the window brightness.
 */
#include "ui/pages/settings/SettingsDialogs.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include "core/SettingsState.h"
#include "desktop/DesktopStart.h"
#include "texts/TextCatalog.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

QPushButton* dialogButton(const QString& text, const char* role) {
  auto* button = new QPushButton(plainButtonText(text));
  // The dialogs' constructors read this role back to find Cancel ("text") and OK ("filled").
  button->setProperty("buttonRole", QString::fromLatin1(role));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

ChoiceRadioButton::ChoiceRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  setCursor(Qt::PointingHandCursor);
  // Entering and leaving the row triggers a repaint, which the hover layer in paintEvent needs.
  setAttribute(Qt::WA_Hover);
  setMinimumHeight(kTarget);
  // The focus ring goes round the whole row.
  setProperty("focusRadius", kTarget / 2);
}

QSize ChoiceRadioButton::sizeHint() const {
  // Example: a label 100 px wide gives 8 + 100 + 8 = 116, so the hint is 156 wide, while an empty
  // text gives only the 40 px target. The height is at least 40 even for a smaller font.
  const int label = text().isEmpty() ? 0 : kLabelGap + fontMetrics().horizontalAdvance(text()) + kLabelGap;
  return {kTarget + label, std::max(kTarget, fontMetrics().height())};
}

QSize ChoiceRadioButton::minimumSizeHint() const { return {kTarget, kTarget}; }

QPoint ChoiceRadioButton::ringCentre() const {
  // The ring sits in the middle of the leading 40 px square: x = 20 when written left to right,
  // and width − 20 when written right to left (180 for a 200 px row).
  const int x = isRightToLeft() ? width() - kTarget / 2 : kTarget / 2;
  return {x, height() / 2};
}

void ChoiceRadioButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Shifting by half a pixel puts the centre in the middle of a pixel, so the antialiased 2 px
  // ring draws evenly.
  const QPointF centre = QPointF(ringCentre()) + QPointF(0.5, 0.5);
  // Disabled takes precedence over checked, and checked over unchecked.
  const QColor mark = !isEnabled() ? disabled_ : isChecked() ? selected_ : ring_;
  if (isEnabled() && (underMouse() || isDown())) {
    // The state layer of the target: 8 % on hover, 12 % while pressed.
    QColor layer = isChecked() ? selected_ : ring_;
    layer.setAlphaF(isDown() ? 0.12 : 0.08);
    p.setPen(Qt::NoPen);
    p.setBrush(layer);
    p.drawEllipse(centre, kTarget / 2.0, kTarget / 2.0);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(mark, 2.0));
  // The radius is 9 rather than 10, so the 2 px pen stays inside the 20 px ring.
  p.drawEllipse(centre, kRing / 2.0 - 1.0, kRing / 2.0 - 1.0);
  if (isChecked()) {
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawEllipse(centre, kDot / 2.0, kDot / 2.0);
  }
  if (text().isEmpty()) return;
  QRect label = rect();
  // The label starts 48 px from the leading edge (the target plus the gap). It is elided at its
  // end when the row is too narrow.
  if (isRightToLeft()) label.setRight(width() - kTarget - kLabelGap - 1);
  else label.setLeft(kTarget + kLabelGap);
  p.setPen(isEnabled() ? label_ : disabled_);
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
  p.drawText(label, int(align) | Qt::TextSingleLine,
             fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
}

namespace {

// Without maxLength the bare field is returned. With it, the field sits in a box above a counter.
// In both cases ValueInputDialog finds the field by its object name "ValueField".
QWidget* makeField(const QString& value, const std::optional<QString>& hint, bool numeric,
                   std::optional<int> maxLength) {
  auto* field = new QLineEdit(value);
  field->setObjectName(QStringLiteral("ValueField"));
  if (hint) field->setPlaceholderText(*hint);
  if (numeric) {
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
  }
  if (!maxLength) return field;
  // The limit where the text is typed: a counter at the end under the field.
  field->setMaxLength(*maxLength);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(field);
  auto* counter = new QLabel;
  counter->setObjectName(QStringLiteral("ValueCounter"));
  counter->setFont(textStyle(counter->font(), TextRole::labelSmall));
  counter->setStyleSheet(cssFontOf(TextRole::labelSmall));
  column->addWidget(counter, 0, Qt::AlignTrailing);
  // The counter shows the characters held over the limit, e.g. "12/64". It is updated on each text
  // change, and once here for the initial value.
  auto update = [field, counter, limit = *maxLength] {
    counter->setText(QStringLiteral("%1/%2").arg(field->text().size()).arg(limit));
  };
  // The counter is the connection's context, so the connection ends when the counter is destroyed.
  QObject::connect(field, &QLineEdit::textChanged, counter, update);
  update();
  return box;
}

}  // namespace

ValueInputDialog::ValueInputDialog(const TextCatalog& texts, const QString& title, const QString& value,
                                   std::optional<QString> hint, bool numeric, std::optional<int> maxLength,
                                   QWidget* parent)
    : DialogFrame(titleLabel(title), makeField(value, hint, numeric, maxLength),
                  {dialogButton(texts.actions.cancel, "text"), dialogButton(texts.actions.ok, "filled")}, parent) {
  setObjectName(QStringLiteral("DialogFrame"));
  // counter_ stays null when there is no limit, because no "ValueCounter" label exists then.
  field_ = findChild<QLineEdit*>(QStringLiteral("ValueField"));
  counter_ = findChild<QLabel*>(QStringLiteral("ValueCounter"));
  for (QPushButton* button : findChildren<QPushButton*>()) {
    // Any button whose role is not "text" is taken as OK.
    if (button->property("buttonRole").toString() == QStringLiteral("text")) cancel_ = button;
    else ok_ = button;
  }
  ok_->setObjectName(QStringLiteral("OkButton"));
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  connect(ok_, &QPushButton::clicked, this, &ValueInputDialog::confirm);
  // Enter in the field reaches the navigator, which presses the default button "OK".
}

// Only white space at the two ends is removed; the text between them is kept as typed.
void ValueInputDialog::confirm() { closeRouteOf(this, field_->text().trimmed()); }

QCoro::Task<std::optional<QString>> showValueInputDialog(Navigator& navigator, const TextCatalog& texts,
                                                         QString title, QString value,
                                                         std::optional<QString> hint, bool numeric,
                                                         std::optional<int> maxLength) {
  const QVariant result =
      co_await navigator.showDialog(new ValueInputDialog(texts, title, value, std::move(hint), numeric, maxLength));
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toString();
}

std::optional<int> historyDepthFromInput(const std::optional<QString>& result) {
  // An absent (cancelled) or empty result gives none, so nothing is stored.
  if (!result || result->isEmpty()) return std::nullopt;
  bool ok = false;
  // Only base 10 is read. Text that is no number, or a number too large for a 64-bit integer,
  // fails and gives none.
  const qlonglong number = result->toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  // A number out of range is moved to the nearest bound rather than refused; anything below
  // kMinHistoryDepth becomes kMinHistoryDepth.
  return int(std::clamp<qlonglong>(number, kMinHistoryDepth, kMaxHistoryDepth));
}

QString cleanDeviceName(const QString& name) {
  QString clean;
  clean.reserve(name.size());
  // Each control character (tabs, line feeds) and each Unicode line or paragraph separator becomes
  // a space, so the name stays on one line. This step never changes the length.
  for (QChar c : name) clean += (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                                 c == QChar::ParagraphSeparator)
                                    ? QChar(u' ')
                                    : c;
  clean = clean.trimmed();
  // The cut counts UTF-16 units. Example: for 70 units whose 64th is a high surrogate, 63 are
  // kept, so the whole pair is dropped. The second trimmed() removes a space that the cut may
  // leave at the end.
  if (clean.size() > kMaxDeviceNameLength) {
    // Never cut between the two halves of a surrogate pair.
    int end = kMaxDeviceNameLength;
    if (clean.at(end - 1).isHighSurrogate()) --end;
    clean = clean.left(end).trimmed();
  }
  return clean;
}

namespace {

QWidget* themeChoices(const TextCatalog& texts) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  const QString labels[3] = {texts.settings.themes.system, texts.settings.themes.themeLight,
                             texts.settings.themes.themeDark};
  for (int i = 0; i < 3; ++i) {
    // The object names ThemeChoice0 to ThemeChoice2 follow the order system, light, dark.
    // ThemeDialog uses that order to pair each row with its mode.
    auto* radio = new ChoiceRadioButton(labels[i]);
    radio->setObjectName(QStringLiteral("ThemeChoice%1").arg(i));
    column->addWidget(radio);
  }
  return box;
}

}  // namespace

ThemeDialog::ThemeDialog(AppContainer& container, const TextCatalog& texts, QWidget* parent)
    : DialogFrame(titleLabel(texts.settings.theme), themeChoices(texts), {dialogButton(texts.actions.cancel, "text")},
                  parent),
      container_(container) {
  setObjectName(QStringLiteral("DialogFrame"));
  // The dialog has only one push button, Cancel.
  cancel_ = findChild<QPushButton*>();
  // The only button is no default: Return on a choice picks the choice, not "Cancel".
  cancel_->setDefault(false);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  auto* group = new QButtonGroup(this);
  const ThemeMode current = container_.read(settingsProvider).state().themeMode;
  const ThemeMode modes[3] = {ThemeMode::system, ThemeMode::light, ThemeMode::dark};
  for (int i = 0; i < 3; ++i) {
    choices_[i] = findChild<QRadioButton*>(QStringLiteral("ThemeChoice%1").arg(i));
    group->addButton(choices_[i], i);
    // Only the row whose mode equals the stored mode starts checked, and the button group keeps
    // the choice exclusive.
    choices_[i]->setChecked(modes[i] == current);
    const ThemeMode mode = modes[i];
    connect(choices_[i], &QRadioButton::clicked, this, [this, mode] { choose(mode); });
  }
}

// Indexes choices_ by the enum's value, so it returns the right row only while int(mode) equals
// that mode's position in modes.
QRadioButton* ThemeDialog::choice(ThemeMode mode) const { return choices_[int(mode)]; }

QCoro::Task<void> ThemeDialog::choose(ThemeMode mode) {
  // The container and navigator are copied into locals before the route closes, so nothing after
  // closeRouteOf reads a member of the dialog.
  AppContainer& container = container_;
  Navigator* navigator = Navigator::of(this);
  closeRouteOf(this);
  try {
    // If storing throws, its message is shown and the brightness step is skipped.
    co_await container.read(settingsProvider).set(settings::themeMode, mode);
  } catch (const std::exception& error) {
    if (navigator) navigator->showMessage(QString::fromUtf8(error.what()));
    co_return;
  }
  // The root is held by a QPointer because it may be gone after the delay. It is checked again
  // once the wait is over.
  QPointer<AppRoot> root = navigator ? qobject_cast<AppRoot*>(navigator->host()) : nullptr;
  co_await QCoro::sleepFor(std::chrono::milliseconds(kBrightnessDelayMs));
  if (!root || !root->isVisible()) co_return;
  HomeFrameContext context;
  // The callback checks the root again, because it may run after the root has been destroyed.
  context.themeIsDark = [root] { return root && root->theme().isDark(); };
  co_await applySystemUiBrightness(root->container(), context);
}

QCoro::Task<void> showThemeDialog(Navigator& navigator, AppContainer& container, const TextCatalog& texts) {
  // The dialog's result is not used, because the dialog stores the choice itself.
  co_await navigator.showDialog(new ThemeDialog(container, texts));
}

}  // namespace qb
