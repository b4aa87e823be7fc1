#pragma once

// Widgets found by their object names, as the tests reach into a page.

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace qb::testing {

// The descendant of `parent` of type T named `name`. Without one the test program ends naming
// both, so that a renamed widget reads as such rather than as a crash on a null pointer.
template <class T>
T* named(const QObject* parent, const char* name) {
  T* found = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  if (!found)
    qFatal("no %s named \"%s\" under %s", T::staticMetaObject.className(), name,
           parent ? parent->metaObject()->className() : "nothing");
  return found;
}

}  // namespace qb::testing
