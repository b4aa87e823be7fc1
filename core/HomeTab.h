#pragma once

// The selected tab of the home page.

#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/Enums.h"

namespace qb {

class HomeTabStore : public ActionStore<HomeTabStore, HomeTab> {
 public:
  HomeTabStore() : ActionStore(HomeTab::clipboard) {}
};

struct SelectTabAction {
  HomeTab tab;
  HomeTab reduce(HomeTabStore&) const { return tab; }
};

inline const Provider<HomeTabStore> homeTabProvider{
    "homeTabProvider", [](AppContainer&) { return std::make_shared<HomeTabStore>(); }};

}  // namespace qb
