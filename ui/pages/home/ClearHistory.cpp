/*
 * Asks for confirmation with a destructive-style dialog and, on a yes, either removes the history
 * entries whose fingerprint matches the given one or clears the whole history. It then reports the
 * outcome as a message, but only while the calling page is still shown.
 */
#include "ui/pages/home/ClearHistory.h"

#include <QPointer>

#include "clipboard/History.h"
#include "core/AppContainer.h"
#include "locales/LocaleSettings.h"
#include "texts/TextCatalog.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"

namespace qb {

QCoro::Task<void> confirmClearHistory(QWidget* context, AppContainer& container, std::optional<QString> fingerprint,
                                      std::optional<QString> name) {
  // Guarded pointers, because the page or navigator may be deleted while the dialog or the removal
  // is awaited; the checks after each await rely on them.
  QPointer<QWidget> page(context);
  Navigator* nav = Navigator::of(context);
  if (!nav) co_return;
  QPointer<Navigator> navigator(nav);
  const TextCatalog& t = currentTranslations(container);
  // With a fingerprint the label is the name if given, else the fingerprint; it is only used in
  // texts chosen when a fingerprint is set.
  const QString label = name.value_or(fingerprint.value_or(QString()));
  const QString title = fingerprint ? t.history.clearHistoryForQuestion(label) : t.history.clearHistoryQuestion;
  auto dialog = showConfirmDialog(*nav, t, title, t.dialogs.actionCannotBeUndone, ConfirmKind::destructive);
  const std::optional<bool> confirmed = co_await std::move(dialog);
  // A dismissed dialog (nullopt) counts as a no, just like false.
  if (confirmed != true) co_return;
  try {
    if (fingerprint) {
      // Copied into the predicate, so the lambda holds its own value for the whole removal.
      const QString wanted = *fingerprint;
      auto removal = container.read(historyProvider).removeHistoryEntries(
          [wanted](const ClipboardEntry& entry) { return entry.fingerprint == wanted; });
      co_await std::move(removal);
    } else {
      auto clearing = container.read(historyProvider).clearHistory();
      co_await std::move(clearing);
    }
  } catch (const std::exception& e) {
    if (page && navigator && navigator->isShown(page)) qb::showMessage(*navigator, QString::fromUtf8(e.what()));
    co_return;
  }
  if (!page || !navigator || !navigator->isShown(page)) co_return;
  // Read again after the awaits, so the message uses the translations current at that point, not
  // those read when the dialog opened.
  const TextCatalog& now = currentTranslations(container);
  qb::showInfoMessage(*navigator, fingerprint ? now.history.historyClearedFor(label) : now.history.historyCleared);
}

}  // namespace qb
