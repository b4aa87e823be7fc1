/*
 * Maps each transition kind to forward and back durations in milliseconds; platform and swipe go
 * back faster than they come in.
 */
#include "ui/nav/PageTransition.h"

namespace qb {

int PageTransition::forwardMs() const {
  switch (kind) {
    case Kind::platform:
    case Kind::swipe: return 250;
    case Kind::none: return 0;
    case Kind::fade: return durationMs;
  }
  return 0;
}

int PageTransition::backMs() const { return kind == Kind::platform || kind == Kind::swipe ? 200 : forwardMs(); }

}  // namespace qb
