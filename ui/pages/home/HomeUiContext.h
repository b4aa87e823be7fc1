#pragma once

// The home page as the target of an operation's messages: they show only while the page is on
// screen.

#include <memory>

#include "clipboard/ClipboardUi.h"

namespace qb {

class AppRoot;
class HomePage;

// Of `page`: silent once it is gone or covered.
std::shared_ptr<ClipboardUiContext> homeUiContext(HomePage& page);
// Of whichever home page the root shows: a new language builds the page anew while the work runs.
std::shared_ptr<ClipboardUiContext> shownHomeUiContext(AppRoot& root);

}  // namespace qb
