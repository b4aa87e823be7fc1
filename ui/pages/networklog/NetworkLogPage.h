#pragma once

// The diagnostics page: the live network log and a summary of this installation, each copied to
// the clipboard as plain text; the log can be cleared and all data reset.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/SettingsState.h"
#include "core/model/States.h"
#include "platform/SystemDetails.h"
#include "texts/AppLocale.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"
#include "ui/widgets/PageScaffold.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace qb {

class LogView;
class Navigator;
class NetworkLogModel;
class ResponsiveLayout;
class TextCatalog;

// What the information tab reads from the system. The default reads the platform; the device
// record is read once per container and then reused.
struct SystemReadings {
  std::function<QCoro::Task<platform::DeviceInformation>()> deviceInformation;
  std::function<QCoro::Task<QList<platform::DisplayInformation>>()> displays;
  std::function<QString()> osVersion;
  std::function<QString()> localeName;
  std::function<QString()> executablePath;
};
SystemReadings platformSystemReadings();

inline const Provider<SystemReadings> systemReadingsProvider{
    "systemReadingsProvider", [](AppContainer&) { return std::make_shared<SystemReadings>(platformSystemReadings()); }};

// The time of a log line: hours, minutes and seconds in the locale's own pattern (09:05:07 in
// English). Made for the locale of its first use and kept for the run.
class LogTimeFormat {
 public:
  explicit LogTimeFormat(AppLocale locale);
  ~LogTimeFormat();
  QString format(const DateTime& time) const;
  QString pattern() const { return pattern_; }

 private:
  struct Formatter;
  std::unique_ptr<Formatter> formatter_;
  QString pattern_;
};

inline const Provider<LogTimeFormat> logTimeFormatProvider{
    "logTimeFormatProvider",
    [](AppContainer& container) { return std::make_shared<LogTimeFormat>(currentTranslations(container).locale()); }};

// "[<time>] <log>" for each entry, joined by "\n".
QString networkLogText(const LogTimeFormat& format, const QList<LogEntry>& entries);
// The settings' text form between braces, without its record name: "{deviceName: ..., ...}".
QString settingsSummary(const SettingsState& settings);
// The window's size, pixel ratio, text scale and brightness as a text form.
QString mediaInfoText(const QWidget* window);

// A row of icon-only tabs of equal width; the current one is drawn in the primary colour and
// underlined. Each tab is a button with a tooltip and an accessible name.
class IconTabBar : public QWidget {
  Q_OBJECT
 public:
  explicit IconTabBar(QWidget* parent = nullptr);
  // `paint` draws the icon in a colour.
  void addTab(std::function<QIcon(const QColor&)> paint, const QString& label);
  int count() const { return int(tabs_.size()); }
  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);
  QRect tabRect(int index) const;
  QToolButton* tab(int index) const { return tabs_.value(index); }

 signals:
  void currentChanged(int index);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  QList<QToolButton*> tabs_;
  QList<std::function<QIcon(const QColor&)>> painters_;
  int current_ = -1;
};

class NetworkLogPage : public PageScaffold {
  Q_OBJECT
 public:
  enum Row { deviceName, ip, port, os, commandLine, systemInfo, displays, settings, rowCount };

  NetworkLogPage(AppContainer& container, const TextCatalog& texts, QWidget* parent = nullptr);

  IconTabBar* tabBar() const { return tabBar_; }
  QStackedWidget* tabs() const { return stack_; }
  LogView* logView() const { return logView_; }
  QLabel* emptyLabel() const { return empty_; }
  QPushButton* copyLogButton() const { return copyLog_; }
  QPushButton* clearLogButton() const { return clearLog_; }
  QPushButton* copyInfoButton() const { return copyInfo_; }
  QPushButton* resetButton() const { return reset_; }
  QLabel* rowLabel(Row row) const { return labels_[row]; }
  QLabel* rowValue(Row row) const { return values_[row]; }

  // The information rows' values as they stand (rows 6 and 7 as read so far).
  QString rowText(Row row) const;

  QCoro::Task<void> copyLog();
  QCoro::Task<void> copyInfo();
  QCoro::Task<void> reset();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void showLog();
  void showInfo();
  void restyle();
  bool event(QEvent* event) override;
  QCoro::Task<void> readSystem();
  QString displaysText(const QList<platform::DisplayInformation>& list) const;

  AppContainer& container_;
  const TextCatalog& texts_;
  std::shared_ptr<SystemReadings> readings_;
  IconTabBar* tabBar_;
  QStackedWidget* stack_;
  NetworkLogModel* logModel_;
  LogView* logView_;
  QLabel* empty_ = nullptr;
  QPushButton* copyLog_;
  QPushButton* clearLog_;
  QPushButton* copyInfo_;
  QPushButton* reset_;
  QLabel* labels_[rowCount];
  QLabel* values_[rowCount];
  std::optional<platform::DeviceInformation> deviceInformation_;
  std::optional<QList<platform::DisplayInformation>> displays_;
};

// Opens the page over the navigator's pages (the settings page's "Network log & info").
QCoro::Task<void> openNetworkLogPage(AppContainer& container, Navigator& navigator, const TextCatalog& texts);

}  // namespace qb
