/*
 * Builds the About, Help, licence list and licence text pages on PageScaffold, with the helpers
 * they use. CenteredPage stacks elements in a width-capped, top-aligned column inside a
 * drag-scrollable area, and About and Help fill it through addGap and addElement. The About page
 * opens its links through the desktop's URL handler and pushes the licence list, which is read
 * from a bundled resource and parsed into name, version and text; choosing a row pushes that
 * licence's text page. The version line follows a provider in the app container and stays empty
 * until it holds a value.
 */
#include "ui/pages/about/AboutPages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QVBoxLayout>

#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/FlowRow.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/Scrolling.h"

namespace qb {

namespace {

constexpr int kSidePadding = 15;
constexpr int kHelpSectionGap = 12;

QPushButton* linkButton(const QString& text) {
  auto* button = new QPushButton(plainButtonText(text));
  button->setProperty("buttonRole", QStringLiteral("text"));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Plain text so catalogue strings are never read as markup; word wrap lets long lines break inside
// the column.
QLabel* centredText(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QScrollArea* scrollingBody(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area takes no focus, so Tab goes straight to the controls inside it.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidget(content);
  enableDragScrolling(scroll);
  return scroll;
}

}  // namespace

QString buildVersionText() {
  const QString version = QCoreApplication::applicationVersion();
  // An empty application version falls back to the one compiled in as QB_APP_VERSION.
  return version.isEmpty() ? QStringLiteral(QB_APP_VERSION) : version;
}

bool openUrl(const QString& address) {
  // Strict parsing rejects malformed addresses, which give false without asking the desktop to
  // open anything.
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

QString helpHtml(const QString& markdown) {
  QTextDocument document;
  // Parsed into blocks first so list formats can be inspected before converting to HTML.
  document.setMarkdown(markdown);
  // Each numbered section stands apart from the bullets of the one before.
  bool first = true;
  // Example: for "1. Send" with a bullet under it, then "2. Receive", the block "2. Receive" gets
  // a 12 px top margin while "1. Send" and the bullet do not.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextList* list = block.textList();
    if (!list || list->format().style() != QTextListFormat::ListDecimal) continue;
    // Every numbered block after the very first is spaced, across all numbered lists in the text.
    if (!first) {
      QTextCursor cursor(block);
      QTextBlockFormat format = block.blockFormat();
      format.setTopMargin(kHelpSectionGap);
      cursor.setBlockFormat(format);
    }
    first = false;
  }
  return document.toHtml();
}

QString makerLine() {
  // The year is read when the line is built, so the About page shows the year it was opened in.
  return QStringLiteral("© %1 %2").arg(QDate::currentDate().year()).arg(QLatin1StringView(links::kMakerName));
}

CenteredPage::CenteredPage(const QString& title, QWidget* parent) : PageScaffold(title, parent) {
  setAutoFillBackground(true);
  auto* canvas = new QWidget;
  auto* centre = new QHBoxLayout(canvas);
  // The padding sits on the canvas, so the capped column keeps 15 px from the edges on narrow
  // windows.
  centre->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
  column_ = new QWidget;
  column_->setObjectName(QStringLiteral("PageColumn"));
  column_->setMaximumWidth(kPageBodyMaxWidth);
  column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* columnLayout = new QVBoxLayout(column_);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);
  // Top alignment keeps the elements together at the top instead of spreading them over a tall
  // page.
  columnLayout->setAlignment(Qt::AlignTop);
  centre->addWidget(column_, 1);
  setBody(scrollingBody(canvas));
}

void CenteredPage::addElement(QWidget* element, Qt::Alignment alignment) {
  // The cast relies on column_'s layout being the QVBoxLayout made in the constructor.
  static_cast<QVBoxLayout*>(column_->layout())->addWidget(element, 0, alignment);
}

void CenteredPage::addGap(int size) { static_cast<QVBoxLayout*>(column_->layout())->addSpacing(size); }

AboutPage::AboutPage(AppContainer& container, const TextCatalog& texts, QWidget* parent)
    : CenteredPage(texts.aboutPage.about, parent), container_(container), texts_(texts) {
  setObjectName(QStringLiteral("AboutPage"));
  auto* icon = new AppIcon;
  icon->setFixedSize(AppIcon::kSize, AppIcon::kSize);
  auto* name = centredText(texts.appName);
  name->setObjectName(QStringLiteral("ProductName"));
  name->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(cssFontOf(TextRole::headlineLarge)));
  // Starts empty; showVersion fills it once the provider has a value.
  version_ = centredText(QString());
  version_->setObjectName(QStringLiteral("VersionLine"));
  maker_ = centredText(makerLine());
  maker_->setObjectName(QStringLiteral("MakerLine"));
  makerLink_ = linkButton(QLatin1StringView(links::kMakerDomain));
  makerLink_->setObjectName(QStringLiteral("MakerLink"));
  auto* description = centredText(texts.aboutPage.appDescription);
  // On iOS and macOS the platforms line becomes the store note.
  const bool apple = isPlatformIn({Platform::iOS, Platform::macOS});
  auto* platforms = centredText(apple ? texts.aboutPage.appStoreNote : texts.aboutPage.supportedPlatforms);
  licenses_ = linkButton(texts.legal.licenses);
  licenses_->setObjectName(QStringLiteral("LicensesLink"));
  terms_ = linkButton(texts.legal.termsOfUse);
  terms_->setObjectName(QStringLiteral("TermsLink"));
  privacy_ = linkButton(texts.legal.privacyPolicy);
  privacy_->setObjectName(QStringLiteral("PrivacyLink"));

  addGap(20);
  addElement(icon);
  addGap(10);
  // An empty alignment lets the wrapped label take the column's full width, so its centred text
  // wraps at the column edge.
  addElement(name, {});
  addElement(version_, {});
  addGap(10);
  addElement(maker_, {});
  addElement(makerLink_);
  addGap(10);
  addElement(description, {});
  addGap(10);
  addElement(platforms, {});
  addGap(10);
  addElement(flowRow({licenses_, terms_, privacy_}, 0, 0, Qt::AlignHCenter), {});
  addGap(20);

  connect(makerLink_, &QPushButton::clicked, this, [] { openUrl(QLatin1StringView(links::kMakerSite)); });
  connect(terms_, &QPushButton::clicked, this, [] { openUrl(QLatin1StringView(links::kTermsOfUse)); });
  connect(privacy_, &QPushButton::clicked, this, [] { openUrl(QLatin1StringView(links::kPrivacyPolicy)); });
  connect(licenses_, &QPushButton::clicked, this, [this] {
    // Each click rereads and parses the bundled licence file into a new page.
    if (Navigator* navigator = Navigator::of(this)) navigator->pushPage(new LicensesPage(texts_, linkedLibraryLicenses()));
  });
  // Any change of the provider's state refreshes the version line.
  connect(&container.read(appVersionProvider), &StoreBase::changed, this, [this] { showVersion(); });
  showVersion();
}

void AboutPage::showVersion() {
  const auto& value = container_.read(appVersionProvider).state();
  // data() gives a pointer only when a value is present.
  const QString* version = value.data();
  // While loading, or when it failed, the line stays empty.
  version_->setText(version ? texts_.aboutPage.version(*version) : QString());
}

HelpPage::HelpPage(const TextCatalog& texts, QWidget* parent) : CenteredPage(texts.helpPage.help, parent) {
  setObjectName(QStringLiteral("HelpPage"));
  help_ = new QLabel;
  help_->setObjectName(QStringLiteral("HelpText"));
  // Rich text is needed for the HTML helpHtml makes; no interaction means no selection and no
  // clickable links inside it.
  help_->setTextFormat(Qt::RichText);
  help_->setText(helpHtml(texts.helpPage.helpText));
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  help_->setTextInteractionFlags(Qt::NoTextInteraction);
  website_ = linkButton(texts.aboutPage.visitWebsite);
  website_->setObjectName(QStringLiteral("WebsiteLink"));
  addGap(10);
  addElement(help_, {});
  addGap(10);
  addElement(website_);
  addGap(20);
  connect(website_, &QPushButton::clicked, this, [] { openUrl(QLatin1StringView(links::kProductPage)); });
}

QList<LibraryLicense> parseLibraryLicenses(const QString& collected) {
  QList<LibraryLicense> licenses;
  // Records are split on a form feed followed by a newline, and empty records are skipped.
  // Example: "lib", newline, "2.0", newline, "terms" gives name lib, version 2.0 and text terms;
  // without the second newline the text is empty.
  for (const QString& record : collected.split(QStringLiteral("\f\n"), Qt::SkipEmptyParts)) {
    const qsizetype first = record.indexOf(u'\n');
    // A record with no newline at all is dropped.
    if (first < 0) continue;
    const qsizetype second = record.indexOf(u'\n', first + 1);
    LibraryLicense license;
    license.name = record.left(first);
    license.version = second < 0 ? record.mid(first + 1) : record.mid(first + 1, second - first - 1);
    license.text = second < 0 ? QString() : record.mid(second + 1);
    // A record whose first line is empty is dropped too.
    if (!license.name.isEmpty()) licenses << license;
  }
  return licenses;
}

QList<LibraryLicense> linkedLibraryLicenses() {
  QFile file(QStringLiteral(":/licenses/licenses.txt"));
  // An unreadable resource gives an empty list, and so a licence page with no rows.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseLibraryLicenses(QString::fromUtf8(file.readAll()));
}

LicensesPage::LicensesPage(const TextCatalog& texts, QList<LibraryLicense> licenses, QWidget* parent)
    : PageScaffold(texts.legal.licenses, parent), licenses_(std::move(licenses)) {
  setObjectName(QStringLiteral("LicensesPage"));
  setAutoFillBackground(true);
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("LicenseList"));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const LibraryLicense& license : licenses_) {
    // Rows are added in the order of licenses_, so a row index is also a licence index.
    auto* item = new QListWidgetItem(license.name + u'\n' + license.version);
    list_->addItem(item);
  }
  list_->setCursor(Qt::PointingHandCursor);
  enableDragScrolling(list_);
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
  list_->setMaximumWidth(kPageBodyMaxWidth);
  layout->addWidget(list_, 1);
  setBody(box);
  // Activation covers the keyboard; clicks are connected as well.
  connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { open(list_->row(item)); });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { open(list_->row(item)); });
}

void LicensesPage::restyle() {
  // Colours come from the top-level window's palette, so the list follows that window's palette
  // changes.
  const QColor primary = window()->palette().color(QPalette::Highlight);
  // Hover and selection use the highlight colour at 8% and 12% opacity; the text keeps the window
  // text colour in both states.
  const QString css = (QStringLiteral("QListWidget#LicenseList { background: transparent; border: none; }"
                                      "QListWidget#LicenseList::item { padding: 10px 16px; border-radius: 12px; color: %1; }"
                                      "QListWidget#LicenseList::item:hover { background: %2; }"
                                      "QListWidget#LicenseList::item:selected { background: %3; color: %1; }")
                           .arg(cssColor(window()->palette().color(QPalette::WindowText)), cssColor(withAlpha(primary, 0.08)),
                                cssColor(withAlpha(primary, 0.12))));
  // A style sheet set here raises another palette change: only a new one is set.
  if (list_->styleSheet() != css) list_->setStyleSheet(css);
}

void LicensesPage::showEvent(QShowEvent* event) {
  PageScaffold::showEvent(event);
  // Restyled on show because the page may be built before it sits in the window whose palette it
  // takes.
  restyle();
}

void LicensesPage::changeEvent(QEvent* event) {
  PageScaffold::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) restyle();
}

void LicensesPage::open(int row) {
  // row() gives -1 for an item not in the list; any row out of range is ignored.
  if (row < 0 || row >= licenses_.size()) return;
  if (Navigator* navigator = Navigator::of(this)) navigator->pushPage(new LicenseTextPage(licenses_[row]));
}

LicenseTextPage::LicenseTextPage(const LibraryLicense& license, QWidget* parent)
    : PageScaffold(license.name, parent) {
  setObjectName(QStringLiteral("LicenseTextPage"));
  setAutoFillBackground(true);
  text_ = new QPlainTextEdit(license.text);
  text_->setObjectName(QStringLiteral("LicenseText"));
  text_->setReadOnly(true);
  text_->setFrameShape(QFrame::NoFrame);
  // The system fixed-width font keeps column-aligned licence text lined up.
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Licence texts are laid out in fixed-width lines: shown as written, scrolled sideways.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A scroll bar appears only for lines wider than the page.
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  text_->setStyleSheet(QStringLiteral("QPlainTextEdit#LicenseText { background: transparent; border: none; "
                                      "padding: 0 15px; font-size: 12px; }"));
  setBody(text_);
}

QCoro::Task<void> openAboutPage(AppContainer& container, Navigator& navigator, const TextCatalog& texts) {
  // The push task is kept and then awaited, so this task ends when the push task does.
  auto pushed = navigator.pushPage(new AboutPage(container, texts));
  co_await std::move(pushed);
}

QCoro::Task<void> openHelpPage(Navigator& navigator, const TextCatalog& texts) {
  // Same pattern as the About page: the task ends with the push task.
  auto pushed = navigator.pushPage(new HelpPage(texts));
  co_await std::move(pushed);
}

}  // namespace qb
