#pragma once

// The controls of a route that the keyboard reaches.

#include <QList>

class QPushButton;
class QWidget;

namespace qb {

// The controls inside `root` that Tab visits, in the window's focus chain: visible, enabled,
// taking Tab focus, no focus proxy, no scroll bar.
QList<QWidget*> tabStopsIn(QWidget* root);
// The visible, enabled default button inside `scope`, none if there is none.
QPushButton* defaultButtonIn(const QWidget* scope);
// Where focus goes when a dialog or sheet `scope` opens: the first text field of its `stops`, else
// its default button, else its first stop; none when it has no control.
QWidget* initialFocusIn(const QWidget* scope, const QList<QWidget*>& stops);

}  // namespace qb
