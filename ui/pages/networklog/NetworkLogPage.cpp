/*
 * Builds the page with two tabs, the network log and the system information, plus what both tabs
 * use: the locale's time format for log lines, the texts each tab copies and the platform
 * readings. The page listens to the log, settings and network-state stores and refreshes the log
 * list or the information rows on each change. The device information and the displays are read in
 * the background at construction, and read again when the information is copied. A click on the
 * tab bar picks the stacked widget's page.
 */
#include "ui/pages/networklog/NetworkLogPage.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "core/CurrentError.h"
#include "core/Logger.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/state/NetworkLog.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/networklog/LogView.h"
#include "ui/pages/networklog/NetworkLogModel.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/FlowRow.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

namespace {

Logger pageLog() { return Logger(QStringLiteral("NetworkLogPage")); }

constexpr int kPadding = 15;
constexpr int kButtonGap = 10;

// ICU's UnicodeString holds UTF-16 code units, as QString does, so its buffer is copied as QChars
// with no conversion.
QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QPushButton* pageButton(const QString& text) {
  auto* button = new QPushButton(plainButtonText(text));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Plain text, so that values such as device names are never read as rich text; selectable, so that
// they can be copied by hand.
QLabel* paragraph(const QString& text = {}) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QString platformName() { return currentPlatform() == Platform::windows ? QStringLiteral("Windows") : QStringLiteral("Linux"); }

}  // namespace

// The device information is cached in a shared slot once a read succeeds, and later calls return a
// copy of it; a read that throws leaves the slot empty, so the next call tries again.
SystemReadings platformSystemReadings() {
  auto cached = std::make_shared<std::optional<platform::DeviceInformation>>();
  SystemReadings readings;
  readings.deviceInformation = [cached]() -> QCoro::Task<platform::DeviceInformation> {
    if (!*cached) *cached = platform::readDeviceInformation();
    // A copy: QCoro's co_return moves from a non-const lvalue, which would empty the cache.
    co_return platform::DeviceInformation(**cached);
  };
  // The displays are read anew on every call.
  readings.displays = []() -> QCoro::Task<QList<platform::DisplayInformation>> { co_return platform::readDisplays(); };
  readings.osVersion = platform::osVersionText;
  readings.localeName = platform::localeName;
  readings.executablePath = platform::executablePath;
  return readings;
}

struct LogTimeFormat::Formatter {
  std::unique_ptr<icu::SimpleDateFormat> format;
};

// Asks ICU's pattern generator for an hour-minute-second pattern in the locale's own order and
// separators, and keeps HH:mm:ss when the locale or the generator fails; when even the formatter
// cannot be built, format falls back to Qt.
LogTimeFormat::LogTimeFormat(AppLocale locale) : formatter_(std::make_unique<Formatter>()) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale icuLocale = icu::Locale::forLanguageTag(localeTag(locale).toStdString(), status);
  icu::UnicodeString pattern(u"HH:mm:ss");
  if (U_SUCCESS(status)) {
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale, status));
    if (U_SUCCESS(status)) {
      const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString(u"Hms"), status);
      if (U_SUCCESS(status)) pattern = best;
    }
  }
  // Cleared because ICU calls return at once when handed a failed status, which would make the
  // formatter fail too.
  status = U_ZERO_ERROR;
  formatter_->format = std::make_unique<icu::SimpleDateFormat>(pattern, icuLocale, status);
  if (U_FAILURE(status)) formatter_->format.reset();
  pattern_ = fromIcu(pattern);
}

LogTimeFormat::~LogTimeFormat() = default;

QString LogTimeFormat::format(const DateTime& time) const {
  // Without ICU, the local time is formatted with Qt's fixed pattern.
  if (!formatter_->format) return time.toQDateTime().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
  icu::UnicodeString text;
  // UDate counts milliseconds since the epoch, so the millisecond count converts directly.
  formatter_->format->format(static_cast<UDate>(time.msecsSinceEpoch()), text);
  return fromIcu(text);
}

// Same "[time] text" form as the model's display role, one entry a line.
QString networkLogText(const LogTimeFormat& format, const QList<LogEntry>& entries) {
  QStringList lines;
  lines.reserve(entries.size());
  for (const LogEntry& entry : entries) lines << u'[' + format.format(entry.timestamp) + QStringLiteral("] ") + entry.log;
  return lines.join(u'\n');
}

// Strips the record name and the closing parenthesis from the settings' text and wraps the rest in
// braces, so "SettingsState(a: 1)" becomes "{a: 1}"; this relies on the text starting with those
// 14 characters and ending with ")".
QString settingsSummary(const SettingsState& settings) {
  const QString text = settings.toString();
  constexpr int kRecordNameAndParenthesis = 14;  // "SettingsState("
  return u'{' + text.mid(kRecordNameAndParenthesis, text.size() - kRecordNameAndParenthesis - 1) + u'}';
}

// Describes the window when the displays have no reading. A window colour whose lightness is under
// 128 of 255 counts as dark, e.g. 40 gives Brightness.dark.
QString mediaInfoText(const QWidget* window) {
  if (!window) return QStringLiteral("MediaInfo()");
  const QSize size = window->size();
  const bool dark = window->palette().color(QPalette::Window).lightness() < 128;
  return QStringLiteral("MediaInfo(size: Size(%1, %2), devicePixelRatio: %3, textScaleFactor: 1.0, "
                        "platformBrightness: Brightness.%4)")
      .arg(platform::decimalText(size.width()), platform::decimalText(size.height()),
           platform::decimalText(window->devicePixelRatioF()), dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

// The no-op deleter leaves the readings to the container: the pointer is copied into the
// coroutines without owning the readings.
NetworkLogPage::NetworkLogPage(AppContainer& container, const TextCatalog& texts, QWidget* parent)
    : PageScaffold(texts.networkLog.networkLogAndInfoTitle, parent),
      container_(container),
      texts_(texts),
      readings_(std::shared_ptr<SystemReadings>(&container.read(systemReadingsProvider), [](SystemReadings*) {})) {
  setObjectName(QStringLiteral("NetworkLogPage"));
  setAutoFillBackground(true);

  auto* body = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);
  tabBar_ = new IconTabBar;
  tabBar_->setObjectName(QStringLiteral("NetworkLogTabs"));
  tabBar_->addTab([](const QColor& color) { return glyphIcon(Glyph::textLines, color, 24); }, texts.settings.network);
  tabBar_->addTab([](const QColor& color) { return glyphIcon(Glyph::infoOutlined, color, 24); },
                  texts.infoPage.systemInfo);
  tabBar_->setCurrentIndex(0);
  stack_ = new QStackedWidget;
  bodyLayout->addWidget(tabBar_);
  bodyLayout->addWidget(stack_, 1);
  // The bar's indices match the stack's pages because the tabs and the pages are added in the same
  // order.
  connect(tabBar_, &IconTabBar::currentChanged, stack_, &QStackedWidget::setCurrentIndex);

  const QMargins padding(kPadding, kPadding, kPadding, kPadding);

  // The log tab.
  auto* logTab = new ResponsiveLayout(padding, padding);
  logTab->setObjectName(QStringLiteral("LogTab"));
  logModel_ = new NetworkLogModel(container.read(logTimeFormatProvider), this);
  logView_ = new LogView(*logModel_, texts.actions.copy);
  empty_ = new QLabel(texts.general.emptyLabel);
  empty_->setObjectName(QStringLiteral("EmptyLog"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setContentsMargins(0, 20, 0, 20);
  copyLog_ = pageButton(texts.networkLog.copyLog);
  clearLog_ = pageButton(texts.networkLog.clearLog);
  // The view takes the tab's room up to its text's height, the end's stretch the rest.
  logTab->addChild(logView_, {}, LogView::kStretch);
  logTab->addChild(empty_, {});
  logTab->addChild(flowRow({copyLog_, clearLog_}, kButtonGap, kButtonGap), {});
  logTab->addStretch();
  stack_->addWidget(logTab);

  // The information tab.
  auto* infoTab = new ResponsiveLayout(padding, padding);
  infoTab->setObjectName(QStringLiteral("InfoTab"));
  // The names follow the Row enum's order, since each row's label and value are read and written
  // by that index.
  const QString names[rowCount] = {texts.deviceEdit.deviceName, texts.infoPage.ip,         texts.settings.discovery.port,
                                   texts.infoPage.os,           texts.infoPage.commandLine, texts.infoPage.systemInfo,
                                   texts.infoPage.displays,     texts.general.settings};
  QFont boldFont = font();
  boldFont.setWeight(QFont::Bold);
  for (int row = 0; row < rowCount; ++row) {
    labels_[row] = new QLabel(names[row]);
    labels_[row]->setStyleSheet(QStringLiteral("font-weight: 700;"));
    values_[row] = paragraph();
    infoTab->addSpacing(20);
    infoTab->addChild(labels_[row], Qt::AlignLeft);
    infoTab->addChild(values_[row], {});
  }
  copyInfo_ = pageButton(texts.infoPage.copyInfo);
  reset_ = pageButton(texts.settings.reset.resetSettings);
  infoTab->addSpacing(20);
  infoTab->addChild(flowRow({copyInfo_, reset_}, kButtonGap, kButtonGap), {});
  infoTab->addSpacing(10);
  infoTab->addStretch();
  stack_->addWidget(infoTab);
  setBody(body);

  connect(copyLog_, &QPushButton::clicked, this, [this] { copyLog(); });
  connect(clearLog_, &QPushButton::clicked, this, [this] { container_.read(networkLogProvider).clear(); });
  connect(copyInfo_, &QPushButton::clicked, this, [this] { copyInfo(); });
  connect(reset_, &QPushButton::clicked, this, [this] { reset(); });

  // A change in a store refreshes its tab in place; the log goes through the model's row-by-row
  // update.
  connect(&container.read(networkLogProvider), &StoreBase::changed, this, [this] { showLog(); });
  connect(&container.read(settingsProvider), &StoreBase::changed, this, [this] { showInfo(); });
  connect(&container.read(networkStateProvider), &StoreBase::changed, this, [this] { showInfo(); });
  restyle();
  showLog();
  showInfo();
  // Until readSystem's results arrive, the system row shows "-" and the displays row shows the
  // window's description.
  readSystem();
}

void NetworkLogPage::changeEvent(QEvent* event) {
  PageScaffold::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) restyle();
}

bool NetworkLogPage::event(QEvent* event) {
  const bool result = PageScaffold::event(event);
  // The theme's colours are the navigator's, known once the page is in the shell.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) restyle();
  return result;
}

void NetworkLogPage::restyle() {
  // Events can reach this before the constructor has made the label, and until then there is
  // nothing to colour.
  if (!empty_) return;
  const Navigator* navigator = Navigator::of(this);
  // Without a navigator, the window palette's disabled text colour is used.
  const QColor color = navigator ? disabledContentColor(navigator->colorScheme())
                                 : window()->palette().color(QPalette::Disabled, QPalette::WindowText);
  const QString css = QStringLiteral("QLabel { color: %1; }").arg(cssColor(color));
  if (empty_->styleSheet() != css) empty_->setStyleSheet(css);
}

// The tabs sit side by side with no gaps; WA_StyledBackground lets the style sheet's bottom border
// be drawn on this plain QWidget.
IconTabBar::IconTabBar(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setAttribute(Qt::WA_StyledBackground);
}

// Each tab keeps a painter that makes its icon in a given colour, so restyle can redraw the icons
// when the current tab or the palette changes. Auto-exclusive checking keeps one tab checked, and
// the index captured is the tab's position when it was added.
void IconTabBar::addTab(std::function<QIcon(const QColor&)> paint, const QString& label) {
  auto* tab = new QToolButton;
  tab->setObjectName(QStringLiteral("IconTab"));
  tab->setToolTip(label);
  tab->setAccessibleName(label);
  tab->setCheckable(true);
  tab->setAutoExclusive(true);
  tab->setCursor(Qt::PointingHandCursor);
  tab->setIconSize(QSize(24, 24));
  tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  tab->setFixedHeight(48);
  const int index = int(tabs_.size());
  connect(tab, &QToolButton::clicked, this, [this, index] { setCurrentIndex(index); });
  tabs_ << tab;
  painters_ << std::move(paint);
  static_cast<QHBoxLayout*>(layout())->addWidget(tab, 1);
  restyle();
}

// Out-of-range indices are ignored. The tab is checked before the early return, so a call with the
// current index still leaves that tab checked; the signal fires only on a real change.
void IconTabBar::setCurrentIndex(int index) {
  if (index < 0 || index >= tabs_.size()) return;
  tabs_[index]->setChecked(true);
  if (index == current_) return;
  current_ = index;
  restyle();
  emit currentChanged(index);
}

QRect IconTabBar::tabRect(int index) const {
  return index >= 0 && index < tabs_.size() ? tabs_[index]->geometry() : QRect();
}

void IconTabBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) restyle();
}

void IconTabBar::restyle() {
  // The window's palette: the widget's own one follows the style sheet set here.
  const QPalette palette = window()->palette();
  const QColor primary = palette.color(QPalette::Highlight);
  const QColor normal = palette.color(QPalette::WindowText);
  // %1 is the palette's Mid colour for the bar's bottom line, %2 the highlight for the checked
  // tab's underline, %3 the highlight at 8% opacity for hover.
  const QString css = (QStringLiteral("qb--IconTabBar { border-bottom: 1px solid %1; }"
                               "QToolButton#IconTab { background: transparent; border: none; "
                               "border-bottom: 3px solid transparent; border-radius: 0; }"
                               "QToolButton#IconTab:hover { background: %3; }"
                               "QToolButton#IconTab:checked { border-bottom: 3px solid %2; }")
                    .arg(cssColor(palette.color(QPalette::Mid)), cssColor(primary), cssColor(withAlpha(primary, 0.08))));
  // A style sheet set here raises another palette change: only a new one is set.
  if (styleSheet() != css) setStyleSheet(css);
  // The current tab's icon takes the highlight colour, the others the window text colour.
  for (int i = 0; i < tabs_.size(); ++i) tabs_[i]->setIcon(painters_[i](i == current_ ? primary : normal));
}

// The model is updated even when the log is empty, so its rows match the log. While there is no
// line, the empty label replaces the view and both buttons are disabled.
void NetworkLogPage::showLog() {
  const QList<LogEntry>& entries = container_.read(networkLogProvider).state();
  logModel_->setEntries(entries);
  const bool empty = entries.isEmpty();
  logView_->setVisible(!empty);
  empty_->setVisible(empty);
  copyLog_->setEnabled(!empty);
  clearLog_->setEnabled(!empty);
}

QString NetworkLogPage::displaysText(const QList<platform::DisplayInformation>& list) const {
  QStringList lines;
  for (const auto& display : list) lines << display.toString();
  return lines.join(u'\n');
}

// Each row's value comes from the current stores: several IPs and the OS parts go on separate
// lines, a missing reading shows "-", and the displays row shows the window's description until
// the displays are read.
QString NetworkLogPage::rowText(Row row) const {
  const SettingsState& state = container_.read(settingsProvider).state();
  switch (row) {
    case deviceName: return state.deviceName;
    case ip: {
      const QStringList ips = container_.read(networkStateProvider).state().localIps;
      return ips.isEmpty() ? QStringLiteral("-") : ips.join(u'\n');
    }
    case port: return QString::number(state.port);
    case os: return QStringList{platformName(), readings_->osVersion(), readings_->localeName()}.join(u'\n');
    case commandLine: {
      const QStringList arguments = container_.read(argumentsProvider);
      const QString path = readings_->executablePath();
      // With no arguments the line is just the executable path, with no trailing space.
      return arguments.isEmpty() ? path : path + u' ' + arguments.join(u' ');
    }
    case systemInfo: return deviceInformation_ ? deviceInformation_->toString() : QStringLiteral("-");
    case displays: return displays_ ? displaysText(*displays_) : mediaInfoText(window());
    case settings: return settingsSummary(state);
    case rowCount: break;
  }
  return {};
}

void NetworkLogPage::showInfo() {
  for (int row = 0; row < rowCount; ++row) values_[row]->setText(rowText(Row(row)));
}

// Reads the device information, then the displays, one after the other; a failure in the first is
// logged and does not stop the second. The page may close while a read is pending, so a result is
// stored only if the page still exists, and only the row it affects is redrawn.
QCoro::Task<void> NetworkLogPage::readSystem() {
  QPointer<NetworkLogPage> self = this;
  auto readings = readings_;
  try {
    auto info = readings->deviceInformation();
    platform::DeviceInformation record = co_await std::move(info);
    if (!self) co_return;
    deviceInformation_ = record;
    values_[systemInfo]->setText(rowText(systemInfo));
  } catch (...) {
    pageLog().warning(QStringLiteral("The system information was not read"), currentErrorText());
  }
  if (!self) co_return;
  try {
    auto read = readings->displays();
    QList<platform::DisplayInformation> list = co_await std::move(read);
    if (!self) co_return;
    displays_ = list;
    values_[displays]->setText(rowText(displays));
  } catch (...) {
    pageLog().warning(QStringLiteral("The displays were not read"), currentErrorText());
  }
}

// Copies the whole log in the list's own form and shows the notice only while this page is the one
// shown.
QCoro::Task<void> NetworkLogPage::copyLog() {
  const QString text = networkLogText(container_.read(logTimeFormatProvider), container_.read(networkLogProvider).state());
  QGuiApplication::clipboard()->setText(text);
  if (Navigator* navigator = Navigator::of(this); navigator && navigator->isShown(this))
    navigator->showInfoMessage(texts_.clipboardTab.copiedNotice);
  co_return;
}

// Reads the system again so the copied text has current values, then builds label-and-value blocks
// separated by blank lines. A failure in either read is logged and nothing is copied.
QCoro::Task<void> NetworkLogPage::copyInfo() {
  QPointer<NetworkLogPage> self = this;
  auto readings = readings_;
  const QString copied = texts_.clipboardTab.copiedNotice;
  std::optional<platform::DeviceInformation> record;
  std::optional<QList<platform::DisplayInformation>> list;
  try {
    auto info = readings->deviceInformation();
    platform::DeviceInformation readRecord = co_await std::move(info);
    record = std::move(readRecord);
    auto read = readings->displays();
    QList<platform::DisplayInformation> readList = co_await std::move(read);
    list = std::move(readList);
  } catch (...) {
    pageLog().warning(QStringLiteral("The log was not copied"), currentErrorText());
    co_return;  // nothing is copied
  }
  if (!self) co_return;
  // An empty display list is replaced by the window's description.
  const QString displayText = list->isEmpty() ? mediaInfoText(window()) : displaysText(*list);
  QStringList blocks;
  for (int row = 0; row < rowCount; ++row) {
    // The fresh readings replace rowText's stored system and display values.
    QString value = rowText(Row(row));
    if (row == systemInfo) value = record->toString();
    if (row == displays) value = displayText;
    blocks << labels_[row]->text() + u'\n' + value;
  }
  QGuiApplication::clipboard()->setText(blocks.join(QStringLiteral("\n\n")));
  if (Navigator* navigator = Navigator::of(this); navigator && navigator->isShown(this))
    navigator->showInfoMessage(copied);
}

// Asks for a destructive confirmation; the data is reset only on an explicit yes, and only while
// the page still exists and is shown.
QCoro::Task<void> NetworkLogPage::reset() {
  QPointer<NetworkLogPage> self = this;
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  auto question = showConfirmDialog(*navigator, texts_, texts_.settings.reset.resetSettingsQuestion,
                                    texts_.settings.reset.resetWarning, ConfirmKind::destructive);
  const std::optional<bool> answer = co_await std::move(question);
  if (answer != true || !self || !navigator->isShown(self)) co_return;
  auto resetting = container_.read(persistenceProvider).resetAllData();
  co_await std::move(resetting);
}

QCoro::Task<void> openNetworkLogPage(AppContainer& container, Navigator& navigator, const TextCatalog& texts) {
  auto pushed = navigator.pushPage(new NetworkLogPage(container, texts));
  co_await std::move(pushed);
}

}  // namespace qb
