#pragma once

// The about page, the help page and the page of the linked libraries' licences.

#include <QList>
#include <QString>

#include <functional>

#include "core/AppContainer.h"
#include "core/State.h"
#include "ui/widgets/PageScaffold.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qb {

class Navigator;
class TextCatalog;

// The maker's values shown on the pages.
namespace links {
inline constexpr const char* kMakerName = "Quillbay Labs";
inline constexpr const char* kMakerDomain = "quillbay.app";
inline constexpr const char* kMakerSite = "https://quillbay.app";
inline constexpr const char* kTermsOfUse = "https://quillbay.app/terms";
inline constexpr const char* kPrivacyPolicy = "https://quillbay.app/privacy";
inline constexpr const char* kProductPage = "https://quillbay.app/clipboard";
}  // namespace links

// The program's version text, read once per container.
QString buildVersionText();
inline const Provider<FutureStore<QString>> appVersionProvider{
    "appVersionProvider", [](AppContainer&) {
      return std::make_shared<FutureStore<QString>>([]() -> QCoro::Task<QString> { co_return buildVersionText(); });
    }};

// Hands the address to the system's URL handler (normally the browser); false when it could not.
bool openUrl(const QString& address);

// The help text's Markdown as HTML, with a gap above each numbered section.
QString helpHtml(const QString& markdown);

// "© <year> <maker>", the year of the local clock.
QString makerLine();

// A scroll view whose first element is the app bar, then a centred column at most 540 wide with
// at least 15 on each side.
class CenteredPage : public PageScaffold {
  Q_OBJECT
 public:
  explicit CenteredPage(const QString& title, QWidget* parent = nullptr);
  QWidget* column() const { return column_; }

 protected:
  void addElement(QWidget* element, Qt::Alignment alignment = Qt::AlignHCenter);
  void addGap(int size);

 private:
  QWidget* column_;
};

class AboutPage : public CenteredPage {
  Q_OBJECT
 public:
  AboutPage(AppContainer& container, const TextCatalog& texts, QWidget* parent = nullptr);

 private:
  void showVersion();
  AppContainer& container_;
  const TextCatalog& texts_;
  QLabel* version_;
  QLabel* maker_;
  QPushButton* makerLink_;
  QPushButton* licenses_;
  QPushButton* terms_;
  QPushButton* privacy_;
};

class HelpPage : public CenteredPage {
  Q_OBJECT
 public:
  explicit HelpPage(const TextCatalog& texts, QWidget* parent = nullptr);

 private:
  QLabel* help_;
  QPushButton* website_;
};

// One linked library: its package, version and copyright text.
struct LibraryLicense {
  QString name;
  QString version;
  QString text;
  bool operator==(const LibraryLicense&) const = default;
};
// The licences collected when the program was built.
QList<LibraryLicense> linkedLibraryLicenses();
// Reads the collected form: records "<name>\n<version>\n<text>" separated by "\f\n".
QList<LibraryLicense> parseLibraryLicenses(const QString& collected);

// The list of libraries; a click (or Return) opens the library's licence text.
class LicensesPage : public PageScaffold {
  Q_OBJECT
 public:
  LicensesPage(const TextCatalog& texts, QList<LibraryLicense> licenses, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }
  const QList<LibraryLicense>& licenses() const { return licenses_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  void open(int row);
  QList<LibraryLicense> licenses_;
  QListWidget* list_;
};

class LicenseTextPage : public PageScaffold {
  Q_OBJECT
 public:
  explicit LicenseTextPage(const LibraryLicense& license, QWidget* parent = nullptr);
  QPlainTextEdit* textView() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

QCoro::Task<void> openAboutPage(AppContainer& container, Navigator& navigator, const TextCatalog& texts);
QCoro::Task<void> openHelpPage(Navigator& navigator, const TextCatalog& texts);

}  // namespace qb
