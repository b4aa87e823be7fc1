#pragma once

// The two dialogs of the settings page that change how the interface looks: the language (with
// the export of a language file for translators) and the primary colour.

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

#include "locales/LanguageFileExport.h"
#include "texts/AppLocale.h"
#include "ui/dialogs/Frames.h"

class QPushButton;
class QStackedWidget;
class QToolButton;

namespace qb {

class AppContainer;
class ChoiceRadioButton;
class Navigator;
class SwitchTile;
class TextCatalog;

// Where "Edit Translation" saves: the save-file dialog unless a test gives its own, and the
// folder that holds the built-in files (empty: the program's).
struct LanguageExportOptions {
  SaveLocationPicker pick;
  QString assetRoot;
};

// The platform's save-file dialog over `parent`, offering the suggested name.
QCoro::Task<std::optional<QString>> pickSaveLocation(QWidget* parent, QString suggestedName);

// "System" and the 22 languages, each named in its own language. A choice stores it, switches
// the whole interface and the tray menu to it, then closes the dialog.
class LanguageDialog : public DialogFrame {
  Q_OBJECT
 public:
  LanguageDialog(AppContainer& container, LanguageExportOptions exportOptions = {}, QWidget* parent = nullptr);

  // The choices in list order: none is "System".
  QList<std::optional<AppLocale>> choices() const;
  ChoiceRadioButton* choice(std::optional<AppLocale> locale) const;
  // Whether every language's own name has been loaded and shown.
  bool labelsLoaded() const { return labelsLoaded_; }

  QCoro::Task<void> choose(std::optional<AppLocale> locale);
  QCoro::Task<void> editTranslation();

 private:
  QCoro::Task<void> preload();
  void updateLabels();
  AppContainer& container_;
  LanguageExportOptions export_;
  QList<ChoiceRadioButton*> choices_;
  QToolButton* edit_;
  QPushButton* cancel_;
  bool labelsLoaded_ = false;
  bool choosing_ = false;
};

QCoro::Task<void> showLanguageDialog(Navigator& navigator, AppContainer& container,
                                     LanguageExportOptions exportOptions = {});

// The Material primary swatches (their 500 shades) in their standard order.
const QList<QColor>& primarySwatches();
inline constexpr QRgb kDynamicOffColor = 0xFF2196F3;  // blue, when "Dynamic" is turned off

// Perceived brightness √(0.299 r² + 0.587 g² + 0.114 b²), rounded, below 130.
bool isDarkColor(const QColor& color);

// Stores the colour ("primary_color", removed for none); a failed write is shown as a message through
// `navigator` while it exists. True when it was stored.
QCoro::Task<bool> storePrimaryColor(AppContainer& container, std::optional<QColor> color,
                                    QPointer<Navigator> navigator);

// A round swatch of one colour, with a check mark that fades in while it is the current colour.
class ColorSwatch : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kFadeMs = 210;
  explicit ColorSwatch(QColor color, QWidget* parent = nullptr);
  QColor color() const { return color_; }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QSize sizeHint() const override { return {56, 56}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  bool selected_ = false;
  double mark_ = 0;  // opacity of the check mark
  QPointer<QObject> fade_;
};

// "Dynamic" or one swatch. Every change is stored at once; "Cancel" stores the colour the dialog
// opened with again, "OK" the current one; any other way out stores nothing.
class PrimaryColorDialog : public DialogFrame {
  Q_OBJECT
 public:
  static constexpr int kSwitchMs = 500;
  PrimaryColorDialog(AppContainer& container, std::optional<QColor> initial, QWidget* parent = nullptr);

  std::optional<QColor> current() const { return current_; }
  QList<ColorSwatch*> swatches() const { return swatches_; }
  int gridColumns() const { return columns_; }

  void setCurrent(std::optional<QColor> color);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void layoutGrid();
  void showCurrent(bool animate);
  AppContainer& container_;
  std::optional<QColor> initial_;
  std::optional<QColor> current_;
  SwitchTile* dynamic_;
  QStackedWidget* area_;
  QWidget* grid_;
  QList<ColorSwatch*> swatches_;
  int columns_ = 0;
  QPushButton* ok_;
  QPushButton* cancel_;
};

QCoro::Task<void> showPrimaryColorDialog(Navigator& navigator, AppContainer& container);

}  // namespace qb
