#include "ui/pages/settings/SettingsDialogs.h"

#include <QButtonGroup>
#include <QLabel>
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

namespace qb {

QPushButton* dialogButton(const QString& text, const char* role) {
  auto* button = new QPushButton(text);
  button->setProperty("buttonRole", QString::fromLatin1(role));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

ChoiceRadioButton::ChoiceRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(40);
}

namespace {

QLineEdit* makeField(const QString& value, const std::optional<QString>& hint, bool numeric) {
  auto* field = new QLineEdit(value);
  field->setObjectName(QStringLiteral("ValueField"));
  if (hint) field->setPlaceholderText(*hint);
  if (numeric) {
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
  }
  return field;
}

}  // namespace

ValueInputDialog::ValueInputDialog(const TextCatalog& texts, const QString& title, const QString& value,
                                   std::optional<QString> hint, bool numeric, QWidget* parent)
    : DialogFrame(titleLabel(title), makeField(value, hint, numeric),
                  {dialogButton(texts.actions.cancel, "text"), dialogButton(texts.actions.ok, "filled")}, parent) {
  setObjectName(QStringLiteral("DialogFrame"));
  field_ = findChild<QLineEdit*>(QStringLiteral("ValueField"));
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->property("buttonRole").toString() == QStringLiteral("text")) cancel_ = button;
    else ok_ = button;
  }
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  connect(ok_, &QPushButton::clicked, this, &ValueInputDialog::confirm);
  // Enter in the field reaches the navigator, which presses the default button "OK".
}

void ValueInputDialog::confirm() { closeRouteOf(this, field_->text().trimmed()); }

QCoro::Task<std::optional<QString>> showValueInputDialog(Navigator& navigator, const TextCatalog& texts,
                                                         QString title, QString value,
                                                         std::optional<QString> hint, bool numeric) {
  const QVariant result =
      co_await navigator.showDialog(new ValueInputDialog(texts, title, value, std::move(hint), numeric));
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toString();
}

std::optional<int> historyDepthFromInput(const std::optional<QString>& result) {
  if (!result || result->isEmpty()) return std::nullopt;
  bool ok = false;
  const qlonglong number = result->toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return int(std::clamp<qlonglong>(number, kMinHistoryDepth, kMaxHistoryDepth));
}

QString cleanDeviceName(const QString& name) {
  QString clean;
  clean.reserve(name.size());
  for (QChar c : name) clean += (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                                 c == QChar::ParagraphSeparator)
                                    ? QChar(u' ')
                                    : c;
  clean = clean.simplified();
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
  cancel_ = findChild<QPushButton*>();
  // The only button is no default: Return on a choice picks the choice, not "Cancel".
  cancel_->setDefault(false);
  connect(cancel_, &QPushButton::clicked, this, [this] { closeRouteOf(this); });
  auto* group = new QButtonGroup(this);
  const ThemeMode current = container_.read(settingsProvider).state().themeMode;
  const ThemeMode modes[3] = {ThemeMode::system, ThemeMode::light, ThemeMode::dark};
  for (int i = 0; i < 3; ++i) {
    choices_[i] = findChild<QRadioButton*>(QStringLiteral("ThemeChoice%1").arg(i));
    group->addButton(choices_[i], i);
    choices_[i]->setChecked(modes[i] == current);
    const ThemeMode mode = modes[i];
    connect(choices_[i], &QRadioButton::clicked, this, [this, mode] { choose(mode); });
  }
}

QRadioButton* ThemeDialog::choice(ThemeMode mode) const { return choices_[int(mode)]; }

QCoro::Task<void> ThemeDialog::choose(ThemeMode mode) {
  AppContainer& container = container_;
  Navigator* navigator = Navigator::of(this);
  closeRouteOf(this);
  try {
    co_await container.read(settingsProvider).set(settings::themeMode, mode);
  } catch (const std::exception& error) {
    if (navigator) navigator->showMessage(QString::fromUtf8(error.what()));
    co_return;
  }
  QPointer<AppRoot> root = navigator ? qobject_cast<AppRoot*>(navigator->host()) : nullptr;
  co_await QCoro::sleepFor(std::chrono::milliseconds(kBrightnessDelayMs));
  if (!root || !root->isVisible()) co_return;
  HomeFrameContext context;
  context.themeIsDark = [root] { return root && root->theme().isDark(); };
  co_await applySystemUiBrightness(root->container(), context);
}

QCoro::Task<void> showThemeDialog(Navigator& navigator, AppContainer& container, const TextCatalog& texts) {
  co_await navigator.showDialog(new ThemeDialog(container, texts));
}

}  // namespace qb
