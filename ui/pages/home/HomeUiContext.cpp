#include "ui/pages/home/HomeUiContext.h"

#include <QPointer>

#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/HomePage.h"

namespace qb {

namespace {

// One home page, or (without one) whichever the root shows as the navigator's home.
class HomeUiContext : public ClipboardUiContext {
 public:
  explicit HomeUiContext(HomePage& page) : page_(&page), anyHome_(false) {}
  explicit HomeUiContext(AppRoot& root) : root_(&root), anyHome_(true) {}
  bool isMounted() const override { return shownNavigator() != nullptr; }
  void showMessage(const QString& text) override {
    if (Navigator* navigator = shownNavigator()) qb::showMessage(*navigator, text);
  }
  void showInfoMessage(const QString& text) override {
    if (Navigator* navigator = shownNavigator()) qb::showInfoMessage(*navigator, text);
  }

 private:
  // The navigator while the page is on screen, none otherwise.
  Navigator* shownNavigator() const {
    if (anyHome_) return root_ && root_->navigator().isShown(root_->navigator().home()) ? &root_->navigator() : nullptr;
    return page_ && page_->isShown() ? &page_->navigator() : nullptr;
  }

  QPointer<HomePage> page_;
  QPointer<AppRoot> root_;
  bool anyHome_;
};

}  // namespace

std::shared_ptr<ClipboardUiContext> homeUiContext(HomePage& page) { return std::make_shared<HomeUiContext>(page); }

std::shared_ptr<ClipboardUiContext> shownHomeUiContext(AppRoot& root) { return std::make_shared<HomeUiContext>(root); }

}  // namespace qb
