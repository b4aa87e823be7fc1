/*
 * Keeps the window's routes in one vector: the home page at the front, then pages in the
 * QStackedLayout of pageHost_, and dialogs and sheets each inside a ModalBarrier over the host.
 * open() appends a route and waits on its RouteCompletion, which pop() completes with the result
 * after removing the route; the destructor completes the rest with an invalid QVariant. An event
 * filter on the host relays out everything on resize and show, and sends unhandled Return and
 * Enter to activateDefault(). Focus is saved when a route opens and given back when it closes. The
 * message bar stays above pages but below every barrier, and its bottom inset follows the topmost
 * page.
 */
#include "ui/nav/Navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QWidget>

#include "ui/nav/ModalBarrier.h"
#include "ui/nav/SheetDrag.h"
#include "ui/nav/TabStops.h"

namespace qb {

Navigator::Navigator(QWidget* host) : QObject(host), host_(host) {
  // of() finds the navigator through this property on any ancestor. It is stored as a QObject* so
  // that qobject_cast can check the type when it is read back.
  host->setProperty("qbNavigator", QVariant::fromValue(static_cast<QObject*>(this)));
  pageHost_ = new QWidget(host);
  pageHost_->setObjectName(QStringLiteral("PageHost"));
  pageHost_->setAttribute(Qt::WA_StyledBackground);
  auto* stack = new QStackedLayout(pageHost_);
  stack->setContentsMargins(0, 0, 0, 0);
  messageBar_ = new MessageBar(host);
  // Resize and Show of the host trigger layoutAll(). Key presses that reach the host are checked
  // for Return and Enter.
  host->installEventFilter(this);
  connect(this, &Navigator::routesChanged, this, [this] { placeMessageBar(); });
  // Sizes pageHost_ to the host at once, before the first Resize arrives.
  layoutAll();
}

Navigator::~Navigator() {
  // Openers of routes still open get no result.
  for (auto& route : routes_)
    if (route.completion) route.completion->complete({});
}

// Replaces the widget of an existing "home" route at the front, or inserts a new one there. Its
// dismissible is false, and pop() refuses an index-0 route named "home".
void Navigator::setHome(QWidget* home) {
  auto* stack = static_cast<QStackedLayout*>(pageHost_->layout());
  if (!routes_.empty() && routes_.front().kind == RouteKind::page && routes_.front().name == QStringLiteral("home")) {
    QWidget* old = routes_.front().widget;
    routes_.front().widget = home;
    stack->insertWidget(0, home);
    if (old) {
      stack->removeWidget(old);
      // Deleted later, not at once, so a caller still on the old home's stack is not left with a
      // dangling widget.
      old->deleteLater();
    }
  } else {
    Route route;
    route.widget = home;
    route.kind = RouteKind::page;
    route.name = QStringLiteral("home");
    route.dismissible = false;
    routes_.insert(routes_.begin(), route);
    stack->insertWidget(0, home);
  }
  // The topmost page stays the current one.
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
    if (it->kind == RouteKind::page && it->widget) {
      stack->setCurrentWidget(it->widget);
      break;
    }
  emit routesChanged();
}

Navigator* Navigator::of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant value = w->property("qbNavigator");
    if (value.isValid()) return qobject_cast<Navigator*>(value.value<QObject*>());
  }
  return nullptr;
}

// False when no navigator holds the widget, or when the widget and its ancestors are not a route
// above index 0.
bool closeRouteOf(QWidget* widget, QVariant result) {
  Navigator* navigator = Navigator::of(widget);
  return navigator && navigator->popRouteOf(widget, std::move(result));
}

QWidget* Navigator::home() const { return routes_.empty() ? nullptr : routes_.front().widget.data(); }

// For example "qb::HistoryPage" gives "HistoryPage"; a name without a colon stays as it is.
QString Navigator::routeNameOf(const QWidget* widget) {
  QString name = QString::fromLatin1(widget->metaObject()->className());
  if (const int colon = name.lastIndexOf(QLatin1Char(':')); colon >= 0) name = name.mid(colon + 1);
  return name;
}

QCoro::Task<QVariant> Navigator::pushPage(QWidget* page, std::optional<PageTransition> transition) {
  Route route;
  route.widget = page;
  route.kind = RouteKind::page;
  route.name = routeNameOf(page);
  // With no transition given, the navigator's default (swipe unless setDefaultTransition changed
  // it) is used.
  route.transition = transition.value_or(defaultTransition_);
  return open(std::move(route));
}

QCoro::Task<QVariant> Navigator::pushSheet(QWidget* sheet, bool dismissible) {
  Route route;
  route.widget = sheet;
  route.kind = RouteKind::sheet;
  route.name = routeNameOf(sheet);
  route.transition = PageTransition::platform();
  route.dismissible = dismissible;
  return open(std::move(route));
}

QCoro::Task<QVariant> Navigator::showDialog(QWidget* dialog, bool dismissible) {
  Route route;
  route.widget = dialog;
  route.kind = RouteKind::dialog;
  route.name = routeNameOf(dialog);
  route.transition = PageTransition::fade(150);
  route.dismissible = dismissible;
  return open(std::move(route));
}

QCoro::Task<QVariant> Navigator::open(Route route) {
  // The completion is shared: the Route copy in routes_ keeps it and pop() completes it, while
  // this frame awaits it.
  auto completion = std::make_shared<RouteCompletion>();
  route.completion = completion;
  // Taken before the covered page is hidden, which moves focus away from it.
  if (QWidget* focused = QApplication::focusWidget(); focused && host_->isAncestorOf(focused))
    route.previousFocus = focused;
  QWidget* widget = route.widget;
  if (route.kind == RouteKind::page) {
    auto* stack = static_cast<QStackedLayout*>(pageHost_->layout());
    stack->addWidget(widget);
    stack->setCurrentWidget(widget);
    fadeIn(widget, route.transition.forwardMs());
  } else {
    // The barrier, SheetDrag and layout callbacks can outlive the widget. The QPointer turns them
    // into no-ops once it is gone.
    QPointer<QWidget> guard = widget;
    auto* barrier = new ModalBarrier(host_, [this, guard] {
      if (!guard) return;
      const int i = indexOf(guard);
      // An outside press closes only a dismissible route. A non-dismissible dialog ignores it.
      if (i >= 0 && routes_[size_t(i)].dismissible) pop(guard);
    });
    barrier->content = widget;
    barrier->onContentChanged = [this, guard] {
      if (!guard) return;
      if (const int i = indexOf(guard); i >= 0) layoutOverlay(routes_[size_t(i)]);
    };
    // Reparenting puts the content in barrier coordinates, which is what
    // ModalBarrier::mousePressEvent compares the press position with.
    widget->setParent(barrier);
    route.barrier = barrier;
    if (route.kind == RouteKind::sheet && route.dismissible)
      new SheetDrag(widget, [this, guard] { if (guard) pop(guard); });
    // Placed before showing, so the first frame already has the final geometry.
    layoutOverlay(route);
    barrier->show();
    widget->show();
    barrier->raise();
    fadeIn(barrier, route.transition.forwardMs());
  }
  // The route must be in routes_ before focusInto(), because initialFocusIn reads tabStops(),
  // which looks only at routes_.back().
  routes_.push_back(route);
  // Focus moves into the route so that keys reach it and not the covered page.
  focusInto(routes_.back());
  // A new page covers the message bar, so the bar is raised. The barriers are then raised again,
  // so every dialog and sheet stays above both.
  if (route.kind == RouteKind::page) messageBar_->raise();
  for (auto& r : routes_)
    if (r.barrier) r.barrier->raise();
  emit routesChanged();
  // Resumes only when pop() or the destructor completes the route. A pop without a result yields
  // an invalid QVariant.
  QVariant result = co_await completion->wait();
  co_return result;
}

QList<QWidget*> Navigator::tabStops() const {
  if (routes_.empty() || !routes_.back().widget) return {};
  QList<QWidget*> stops = tabStopsIn(routes_.back().widget);
  // Over a page the message bar's buttons follow the page's controls.
  if (routes_.back().kind == RouteKind::page && messageBar_->isVisible()) stops << tabStopsIn(messageBar_);
  return stops;
}

bool Navigator::moveFocus(bool forward) {
  const QList<QWidget*> stops = tabStops();
  // Returns true even with no stops, so Tab is consumed and focus cannot escape to the covered
  // page.
  if (stops.isEmpty()) return true;  // nothing to visit: focus stays inside the route
  const int current = stops.indexOf(QApplication::focusWidget());
  const int n = int(stops.size());
  // Wraps around. With n = 3, forward from 2 gives 0 and backward from 0 gives (0 + 2) % 3 = 2.
  // Focus outside the stops goes to the first stop, or to the last when going backward.
  const int next = current < 0 ? (forward ? 0 : n - 1) : (current + (forward ? 1 : n - 1)) % n;
  stops[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  // Focus that stays on the only control is keyboard navigation too (Qt marks only changes).
  host_->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  emit focusMovedByKeyboard();
  return true;
}

bool Navigator::activateDefault() {
  if (routes_.empty() || !routes_.back().widget) return false;
  QWidget* scope = routes_.back().widget;
  QWidget* focused = QApplication::focusWidget();
  // A button in the message bar counts as in the route too, whatever the top route's kind.
  const bool inRoute = focused && (scope->isAncestorOf(focused) || messageBar_->isAncestorOf(focused));
  if (auto* button = qobject_cast<QAbstractButton*>(focused); button && inRoute && button->isEnabled()) {
    button->click();
    return true;
  }
  // When no focused button applies, the route's default push button is clicked, if it has one.
  if (QPushButton* button = defaultButtonIn(scope)) {
    button->click();
    return true;
  }
  return false;
}

void Navigator::focusInto(const Route& route) {
  QWidget* widget = route.widget;
  if (!widget) return;
  if (route.kind == RouteKind::page) {
    // A page takes focus itself: Tab then starts at its first control, and Return presses
    // nothing by accident.
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  // A dialog or sheet: its first text field, else its default button, else its first control.
  if (QWidget* target = initialFocusIn(widget, tabStops())) target->setFocus(Qt::OtherFocusReason);
  else if (route.barrier) route.barrier->setFocus(Qt::OtherFocusReason);
}

int Navigator::indexOf(const QWidget* widget) const {
  // Searched from the top, so the most recent route wins if a widget appears twice.
  for (int i = int(routes_.size()) - 1; i >= 0; --i)
    if (routes_[size_t(i)].widget == widget) return i;
  return -1;
}

bool Navigator::pop(QWidget* widget, QVariant result) {
  const int index = indexOf(widget);
  // Rejects unknown widgets (-1) and a front route named "home". A front route with another name
  // can be popped.
  if (index <= 0 && !(index == 0 && routes_[0].name != QStringLiteral("home"))) return false;
  // Copied before the erase, so the completion, barrier and previous focus outlive the vector
  // entry.
  Route route = routes_[size_t(index)];
  routes_.erase(routes_.begin() + index);
  if (route.kind == RouteKind::page) {
    auto* stack = static_cast<QStackedLayout*>(pageHost_->layout());
    if (route.widget) {
      // The snapshot is taken while the page is still visible; after that the page is removed and
      // hidden.
      fadeOutSnapshot(route.widget, route.transition.backMs());
      stack->removeWidget(route.widget);
      route.widget->hide();
      route.widget->deleteLater();
    }
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
      if (it->kind == RouteKind::page && it->widget) {
        stack->setCurrentWidget(it->widget);
        break;
      }
  } else if (route.barrier) {
    route.barrier->hide();
    route.barrier->deleteLater();
  }
  // Focus returns to where it was when the route opened, or else into the route now on top.
  if (!routes_.empty()) {
    QWidget* back = route.previousFocus;
    QWidget* top = routes_.back().widget;
    // Focus goes back only if the saved widget lies inside the route that is now on top and is
    // visible and enabled. Otherwise focusInto() picks the target again.
    if (back && top && (top == back || top->isAncestorOf(back)) && back->isVisible() && back->isEnabled())
      back->setFocus(Qt::OtherFocusReason);
    else
      focusInto(routes_.back());
  }
  // Listeners see the new stack before the opener receives the result.
  emit routesChanged();
  route.completion->complete(std::move(result));
  return true;
}

bool Navigator::popRouteOf(QWidget* widget, QVariant result) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (indexOf(w) > 0) return pop(w, std::move(result));
  return false;
}

bool Navigator::maybePopTop() {
  // A single route, or an empty stack, is never closed.
  if (routes_.size() <= 1) return false;
  const Route& top = routes_.back();
  if (!top.dismissible) return false;
  return pop(top.widget);
}

bool Navigator::isShown(const QWidget* widget) const {
  if (!widget) return false;
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (indexOf(w) >= 0) return true;
  return false;
}

QWidget* Navigator::topRoute() const { return routes_.empty() ? nullptr : routes_.back().widget.data(); }
QString Navigator::topRouteName() const { return routes_.empty() ? QString() : routes_.back().name; }
// An empty stack reports page.
RouteKind Navigator::topRouteKind() const { return routes_.empty() ? RouteKind::page : routes_.back().kind; }

std::optional<PageTransition> Navigator::transitionOf(const QWidget* page) const {
  const int i = indexOf(page);
  if (i < 0) return std::nullopt;
  return routes_[size_t(i)].transition;
}

void Navigator::setColorScheme(const ColorScheme& scheme) {
  // Kept so that later messages use it. The bar itself repaints only the icon of a message that is
  // showing.
  scheme_ = scheme;
  messageBar_->setColorScheme(scheme_);
}

void Navigator::showMessage(const QString& text, std::optional<MessageAction> action) {
  messageBar_->showMessage(MessageKind::error, text, std::move(action), scheme_);
}

void Navigator::showInfoMessage(const QString& text) {
  messageBar_->showMessage(MessageKind::info, text, std::nullopt, scheme_);
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) layoutAll();
  // Return and Enter that no control took (a button that is not the default one ignores them)
  // arrive here on their way up to the window.
  if (watched == host_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped, so Enter on the keypad counts as an unmodified key.
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier && activateDefault())
      return true;
  }
  return QObject::eventFilter(watched, event);
}

void Navigator::setMessageBarInset(QWidget* page, int inset) {
  // The inset is stored on the page itself. An unchanged value skips the relayout.
  if (!page || page->property("qbMessageBarInset").toInt() == inset) return;
  page->setProperty("qbMessageBarInset", inset);
  placeMessageBar();
}

void Navigator::placeMessageBar() {
  // The topmost page decides; dialogs and sheets over it change nothing.
  int inset = 0;
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
    if (it->kind != RouteKind::page) continue;
    // The first page found from the top decides, even when its widget is gone (then 0).
    if (it->widget) inset = it->widget->property("qbMessageBarInset").toInt();
    break;
  }
  messageBar_->setBottomInset(inset);
}

void Navigator::layoutAll() {
  pageHost_->setGeometry(host_->rect());
  messageBar_->relayout();
  for (const auto& route : routes_)
    if (route.barrier) layoutOverlay(route);
}

void Navigator::layoutOverlay(const Route& route) {
  if (!route.barrier || !route.widget) return;
  QWidget* barrier = route.barrier;
  QWidget* content = route.widget;
  barrier->setGeometry(host_->rect());
  const QSize area = host_->size();
  // The height comes from the widget's own height-for-width, else its layout's, else its size
  // hint.
  auto heightFor = [content](int width) {
    if (content->hasHeightForWidth()) return content->heightForWidth(width);
    QLayout* layout = content->layout();
    if (layout && layout->hasHeightForWidth()) return layout->totalHeightForWidth(width);
    return content->sizeHint().height();
  };
  if (route.kind == RouteKind::dialog) {
    // Dialogs keep 40 to the sides and 24 above and below.
    const int maxWidth = std::max(0, area.width() - 80);
    // For example, on a 600×400 host a content hint of 200 wide gives width min(max(280, 200),
    // 520, maximumWidth) = 280. The height is capped at 352, and the dialog is centred.
    const int width = std::min({std::max(280, content->sizeHint().width()), maxWidth, content->maximumWidth()});
    const int height = std::min(heightFor(width), std::max(0, area.height() - 48));
    content->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
  } else {
    // Sheets take the full width up to their maximumWidth, sit on the bottom edge and are centred
    // horizontally.
    const int width = std::min(area.width(), content->maximumWidth());
    const int height = std::min(heightFor(width), area.height());
    content->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
  }
}

void Navigator::fadeIn(QWidget* widget, int durationMs) {
  // A zero or negative duration shows the widget with no effect at all.
  if (durationMs <= 0) return;
  auto* effect = new QGraphicsOpacityEffect(widget);
  effect->setOpacity(0.0);
  widget->setGraphicsEffect(effect);
  auto* animation = new QPropertyAnimation(effect, "opacity", effect);
  animation->setDuration(durationMs);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  QPointer<QWidget> guard = widget;
  connect(animation, &QPropertyAnimation::finished, widget, [guard] {
    // Removing the effect on finish lets the widget paint without it afterwards. Qt deletes the
    // effect, and with it the animation parented to it.
    if (guard) guard->setGraphicsEffect(nullptr);
  });
  animation->start();
}

void Navigator::fadeOutSnapshot(QWidget* widget, int durationMs) {
  // Nothing to fade for a hidden or empty widget.
  if (durationMs <= 0 || !widget->isVisible() || widget->size().isEmpty()) return;
  auto* snapshot = new QLabel(host_);
  // The fading picture lets presses through to the page revealed under it.
  snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
  snapshot->setPixmap(widget->grab());
  snapshot->setGeometry(pageHost_->geometry());
  snapshot->show();
  snapshot->raise();
  // The snapshot was raised over everything, so the message bar and the barriers are raised again
  // above it.
  messageBar_->raise();
  for (auto& r : routes_)
    if (r.barrier) r.barrier->raise();
  auto* effect = new QGraphicsOpacityEffect(snapshot);
  snapshot->setGraphicsEffect(effect);
  auto* animation = new QPropertyAnimation(effect, "opacity", snapshot);
  animation->setDuration(durationMs);
  animation->setStartValue(1.0);
  animation->setEndValue(0.0);
  // The snapshot deletes itself when the fade ends, together with its effect and animation.
  connect(animation, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
  animation->start();
}

QCoro::Task<QVariant> pushPage(Navigator& navigator, const std::function<QWidget*()>& builder,
                               std::optional<PageTransition> transition) {
  // The builder is called once, and the widget it returns becomes the route.
  return navigator.pushPage(builder(), transition);
}

QCoro::Task<QVariant> pushSheetPage(Navigator& navigator, const std::function<QWidget*()>& builder) {
  return navigator.pushSheet(builder());
}

void showMessage(Navigator& navigator, const QString& text, std::optional<MessageAction> action) {
  navigator.showMessage(text, std::move(action));
}

void showInfoMessage(Navigator& navigator, const QString& text) { navigator.showInfoMessage(text); }

}  // namespace qb
