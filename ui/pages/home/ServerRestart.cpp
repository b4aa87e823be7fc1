/*
 * Runs the server-error flow from the home page as a coroutine: one sheet to confirm, then either
 * the port dialog or a restart followed by a refresh and a new announcement. A QPointer to the
 * page guards each use of the page after a suspension, because the page may be gone by the time a
 * sheet or the restart resumes.
 */
#include "ui/pages/home/ServerRestart.h"

#include <QPointer>

#include <exception>
#include <optional>

#include "locales/LocaleSettings.h"
#include "network/NetworkProviders.h"
#include "texts/TextCatalog.h"
#include "ui/ShellServices.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/settings/SettingsPage.h"

namespace qb {

QCoro::Task<void> confirmRestartServer(HomePage& home) {
  QPointer<HomePage> self(&home);
  AppContainer& c = home.container();
  Navigator& nav = home.navigator();
  const TextCatalog& t = home.texts();
  // A port held by another program is not freed by a restart: the sheet leads to the port dialog.
  if (const std::optional<int> taken = c.read(serverProvider).portTaken()) {
    auto sheet = showMessageSheet(nav, t.serverError.serverFailure, t.serverError.portTaken(*taken),
                                  t.settings.discovery.portAndDiscovery, true);
    const std::optional<bool> confirmed = co_await std::move(sheet);
    // A dismissed sheet gives no value and a cancel gives false; both end the flow, as does a page
    // closed meanwhile.
    if (confirmed != true || !self) co_return;
    co_await editPortDiscoverySettings(nav, c, self.data(), currentTranslations(c));
    co_return;
  }
  auto sheet = showMessageSheet(nav, t.serverError.serverFailure, t.serverError.serverFailureHint,
                                t.serverError.restartServerLabel, true);
  const std::optional<bool> confirmed = co_await std::move(sheet);
  if (confirmed != true) co_return;
  try {
    auto restart = c.read(serverProvider).restartServer();
    co_await std::move(restart);
    // The notice and the error message need the page alive and shown, but the refresh runs even
    // after the page has gone.
    if (self && self->isShown()) qb::showInfoMessage(nav, currentTranslations(c).settings.serverRestarted);
    auto refresh = runService(c, &ShellServices::refreshAndAnnounce);
    co_await std::move(refresh);
  } catch (const std::exception& e) {
    if (self && self->isShown()) qb::showMessage(nav, QString::fromUtf8(e.what()));
  }
}

}  // namespace qb
