/*
 * Starts the first-frame services once per container. The home-start store's started flag stops a
 * second run, and initialised is set either when the service calls markInitialized or at once when
 * there is no first-frame service. Messages go to whichever home page the root shows.
 */
#include "ui/pages/home/HomeStart.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include "ui/AppRoot.h"
#include "ui/ShellServices.h"
#include "ui/pages/home/HomeUiContext.h"
#include "ui/theme/AppTheme.h"

namespace qb {

void runHomeFirstFrame(AppRoot& root) {
  AppContainer* c = &root.container();
  auto& start = c->read(homeStartProvider);
  if (start.state().started) return;
  start.setState({true, false});
  const auto& services = c->read(shellServicesProvider);
  HomeFrameContext context;
  context.page = shownHomeUiContext(root);
  QPointer<AppRoot> guard(&root);
  context.themeIsDark = [guard] { return guard && guard->theme().isDark(); };
  // Kept in the container: the page may have been built anew meanwhile.
  context.markInitialized = [c] { c->read(homeStartProvider).setState({true, true}); };
  // The coroutine takes its arguments by value because it can outlive this call; its task is not
  // kept here.
  [](AppContainer* c, ShellServices services, HomeFrameContext context) -> QCoro::Task<> {
    if (!services.onHomeFirstFrame) {
      context.markInitialized();
      co_return;
    }
    auto work = services.onHomeFirstFrame(*c, std::move(context));
    co_await std::move(work);
  }(c, services, std::move(context));
}

}  // namespace qb
