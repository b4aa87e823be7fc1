#pragma once

// The application's one page navigator: the home page, pages pushed over it, modal dialogs and
// bottom sheets over those, and the message bar of the shell.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/color/ColorScheme.h"
#include "ui/nav/MessageBar.h"
#include "ui/nav/PageTransition.h"
#include "ui/nav/RouteCompletion.h"

class QWidget;

namespace qb {

enum class RouteKind { page, dialog, sheet };

class Navigator : public QObject {
  Q_OBJECT
 public:
  // Lays the page layer and the message bar over `host` and keeps them sized to it.
  explicit Navigator(QWidget* host);
  ~Navigator() override;

  QWidget* host() const { return host_; }
  // The pages' parent: a page made inside it is not styled a second time when it is set.
  QWidget* pageHost() const { return pageHost_; }
  void setHome(QWidget* home);
  QWidget* home() const;

  void setDefaultTransition(PageTransition transition) { defaultTransition_ = transition; }

  // Each opens a route and completes with its result once it closes (invalid: closed without one).
  QCoro::Task<QVariant> pushPage(QWidget* page, std::optional<PageTransition> transition = std::nullopt);
  QCoro::Task<QVariant> pushSheet(QWidget* sheet, bool dismissible = true);
  QCoro::Task<QVariant> showDialog(QWidget* dialog, bool dismissible = true);

  // Closes the route of `widget` with `result`; false when the widget is no open route.
  bool pop(QWidget* widget, QVariant result = {});
  // Closes the route that holds `widget` (the widget or one of its ancestors).
  bool popRouteOf(QWidget* widget, QVariant result = {});
  // Closes the topmost route unless it is the home page.
  bool maybePopTop();

  // Keyboard: Tab and Shift+Tab cycle through the controls of the topmost route only (and the
  // message bar over a page); Return and Enter press the focused button, or else the route's
  // default button. Both return whether they handled the key.
  bool moveFocus(bool forward);
  bool activateDefault();
  // The controls that Tab visits in the topmost route, in order.
  QList<QWidget*> tabStops() const;

  // Whether the widget is (inside) a route that is still open: "still shown".
  bool isShown(const QWidget* widget) const;
  QWidget* topRoute() const;
  QString topRouteName() const;
  RouteKind topRouteKind() const;
  int routeCount() const { return int(routes_.size()); }
  std::optional<PageTransition> transitionOf(const QWidget* page) const;

  MessageBar* messageBar() const { return messageBar_; }
  // Room that the message bar leaves free at the bottom while `page` is the top page (its
  // bottom navigation bar).
  void setMessageBarInset(QWidget* page, int inset);
  void setColorScheme(const ColorScheme& scheme);
  const ColorScheme& colorScheme() const { return scheme_; }

  void showMessage(const QString& text, std::optional<MessageAction> action = std::nullopt);
  void showInfoMessage(const QString& text);

  // The navigator whose shell holds `widget`, if any.
  static Navigator* of(const QWidget* widget);

  // The route name of a page: its class name without the namespace.
  static QString routeNameOf(const QWidget* widget);

 signals:
  void routesChanged();
  // Tab or Shift+Tab moved focus (also when it stayed on the only control of a route).
  void focusMovedByKeyboard();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Route {
    QPointer<QWidget> widget;
    QPointer<QWidget> barrier;  // dialogs and sheets
    RouteKind kind = RouteKind::page;
    QString name;
    PageTransition transition;
    bool dismissible = true;
    std::shared_ptr<RouteCompletion> completion;
    QPointer<QWidget> previousFocus;  // where focus was when the route opened
  };

  QCoro::Task<QVariant> open(Route route);
  void layoutAll();
  void placeMessageBar();
  void layoutOverlay(const Route& route);
  void fadeIn(QWidget* widget, int durationMs);
  void fadeOutSnapshot(QWidget* widget, int durationMs);
  int indexOf(const QWidget* widget) const;
  void focusInto(const Route& route);

  QWidget* host_;
  QWidget* pageHost_;
  MessageBar* messageBar_;
  std::vector<Route> routes_;
  PageTransition defaultTransition_ = PageTransition::swipe();
  ColorScheme scheme_;
};

// Closes the route that holds `widget` with `result` (a button of a dialog, sheet or page).
bool closeRouteOf(QWidget* widget, QVariant result = {});

// The calls of the pages, in the form the rest of the interface uses them.
QCoro::Task<QVariant> pushPage(Navigator& navigator, const std::function<QWidget*()>& builder,
                               std::optional<PageTransition> transition = std::nullopt);
QCoro::Task<QVariant> pushSheetPage(Navigator& navigator, const std::function<QWidget*()>& builder);
void showMessage(Navigator& navigator, const QString& text, std::optional<MessageAction> action = std::nullopt);
void showInfoMessage(Navigator& navigator, const QString& text);

}  // namespace qb
