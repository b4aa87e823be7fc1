#pragma once

// The home page's first-frame work: the services that start once the first frame is drawn, once
// for a container.

#include <memory>

#include "core/AppContainer.h"
#include "core/State.h"

namespace qb {

class AppRoot;

// Whether the first-frame work ran for a container, and whether it has finished. Kept in the
// container so a home page built anew (a new language) does not start the services twice.
struct HomeStart {
  bool started = false;
  bool initialised = false;
  bool operator==(const HomeStart&) const = default;
};

inline const Provider<Store<HomeStart>> homeStartProvider{
    "homeStartProvider", [](AppContainer&) { return std::make_shared<Store<HomeStart>>(); }};

// Starts the first-frame work of the root's container unless it has started already; its
// messages go to whichever home page the root shows meanwhile.
void runHomeFirstFrame(AppRoot& root);

}  // namespace qb
