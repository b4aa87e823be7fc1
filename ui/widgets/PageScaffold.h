#pragma once

// The frame of every full page: an app bar (back button, title, actions) over the page's body.
//
//   class SettingsPage : public PageScaffold {      // the route is named after the subclass
//     Q_OBJECT
//    public:
//     SettingsPage() : PageScaffold(texts.general.settings) {
//       addAction(new IconButton(Glyph::help, texts.helpPage.title));   // right end of the bar
//       setBody(new ResponsiveLayout(narrowPadding, widePadding));      // fills the rest
//     }
//   };
//   navigator.pushPage(new SettingsPage);
//
// The back button closes the page's route (as Escape does) unless setOnBack() says otherwise.
// The page's own Tab order starts at the back button, runs through the actions and then through
// the body.

#include <QFrame>
#include <QToolButton>

#include <functional>

#include "ui/widgets/Icons.h"

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace qb {

// A round button that shows only a glyph; `label` is its tooltip and accessible name. The glyph
// follows the button's text colour, so it changes with the theme.
class IconButton : public QToolButton {
  Q_OBJECT
 public:
  IconButton(Glyph glyph, const QString& label, QWidget* parent = nullptr);
  void setGlyph(Glyph glyph);
  Glyph glyph() const { return glyph_; }
  // Changes tooltip and accessible name together.
  void setLabel(const QString& label);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void updateIcon();
  Glyph glyph_;
};

class PageScaffold : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kAppBarHeight = 56;

  explicit PageScaffold(const QString& title = {}, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const;
  // Puts `body` under the bar (the previous body is deleted).
  void setBody(QWidget* body);
  QWidget* body() const { return body_; }
  // Adds a widget at the right end of the bar, after the ones added before.
  void addAction(QWidget* action);

  // What the back button does; by default it closes the route that holds the page.
  void setOnBack(std::function<void()> onBack) { onBack_ = std::move(onBack); }
  // The back button's tooltip and accessible name (the toolkit's "Back").
  void setBackLabel(const QString& label);

  QFrame* appBar() const { return appBar_; }
  IconButton* backButton() const { return back_; }
  QLabel* titleLabel() const { return title_; }

 private:
  QFrame* appBar_;
  IconButton* back_;
  QLabel* title_;
  QHBoxLayout* actions_;
  QVBoxLayout* layout_;
  QWidget* body_ = nullptr;
  std::function<void()> onBack_;
};

}  // namespace qb
