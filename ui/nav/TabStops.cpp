/*
 * Finds the controls of a widget tree that the keyboard reaches by walking the window's focus
 * chain, and picks where focus lands first: a text input, then a visible, enabled default button,
 * then the first stop.
 */
#include "ui/nav/TabStops.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

namespace qb {

namespace {

bool isTextInput(const QWidget* w) {
  // An editable combo box counts as text input, a plain one does not.
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

}  // namespace

QList<QWidget*> tabStopsIn(QWidget* root) {
  QList<QWidget*> stops;
  QWidget* w = root;
  // The focus chain holds the window's widgets in Tab order.
  do {
    // The walk starts just after root and ends when the chain wraps back to it; widgets outside
    // root are passed over, not stopped at.
    w = w->nextInFocusChain();
    if (w != root && root->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy() && !qobject_cast<QScrollBar*>(w))
      stops.push_back(w);
  } while (w != root);
  return stops;
}

QPushButton* defaultButtonIn(const QWidget* scope) {
  for (QPushButton* button : scope->findChildren<QPushButton*>())
    if (button->isDefault() && button->isVisible() && button->isEnabled()) return button;
  return nullptr;
}

QWidget* initialFocusIn(const QWidget* scope, const QList<QWidget*>& stops) {
  for (QWidget* w : stops)
    if (isTextInput(w)) return w;
  if (QPushButton* button = defaultButtonIn(scope)) return button;
  return stops.isEmpty() ? nullptr : stops.front();
}

}  // namespace qb
