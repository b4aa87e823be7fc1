#include "texts/CatalogEntries.h"

namespace qb {

using namespace Qt::StringLiterals;

namespace {

struct EntryList {
  const TextCatalog& catalog;
  std::vector<CatalogEntry> entries;

  void push(QString path, CatalogEntry::Kind kind, const void* text, QString plain, PluralForms forms,
            QStringList items) {
    entries.push_back({std::move(path), kind, std::move(plain), std::move(forms), std::move(items),
                       catalog.replaces(text)});
  }
  void add(QString path, const QString& text) { push(std::move(path), CatalogEntry::Kind::text, &text, text, {}, {}); }
  template <class... Values>
  void add(QString path, const TextWith<Values...>& text) {
    push(std::move(path), CatalogEntry::Kind::values, &text, text.pattern(), {}, {});
  }
  void add(QString path, const PluralText& text) {
    push(std::move(path), CatalogEntry::Kind::plural, &text, {}, text.forms(), {});
  }
  void add(QString path, const QStringList& list) {
    push(std::move(path), CatalogEntry::Kind::list, &list, {}, {}, list);
  }
};

nlohmann::ordered_json formsToJson(const PluralForms& forms) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const std::pair<const char*, PluralCategory> categories[] = {
      {"zero", PluralCategory::zero}, {"one", PluralCategory::one},   {"two", PluralCategory::two},
      {"few", PluralCategory::few},   {"many", PluralCategory::many}, {"other", PluralCategory::other}};
  for (const auto& [name, category] : categories)
    if (const auto& form = forms.form(category)) out[name] = form->toStdString();
  return out;
}

}  // namespace

std::vector<CatalogEntry> catalogEntries(const TextCatalog& c) {
  EntryList list{c, {}};
  auto add = [&list](QString path, const auto& text) { list.add(std::move(path), text); };
  add(u"appName"_s, c.appName);
  add(u"general.emptyLabel"_s, c.general.emptyLabel);
  add(u"general.history"_s, c.general.history);
  add(u"general.options"_s, c.general.options);
  add(u"general.clipboard"_s, c.general.clipboard);
  add(u"general.all"_s, c.general.all);
  add(u"general.settings"_s, c.general.settings);
  add(u"general.error"_s, c.general.error);
  add(u"general.empty"_s, c.general.empty);
  add(u"general.devices"_s, c.general.devices);
  add(u"general.menu"_s, c.general.menu);
  add(u"actions.delete"_s, c.actions.delete_);
  add(u"actions.selectAll"_s, c.actions.selectAll);
  add(u"actions.pasteAction"_s, c.actions.pasteAction);
  add(u"actions.share"_s, c.actions.share);
  add(u"actions.add"_s, c.actions.add);
  add(u"actions.ok"_s, c.actions.ok);
  add(u"actions.clear"_s, c.actions.clear);
  add(u"actions.refresh"_s, c.actions.refresh);
  add(u"actions.filter"_s, c.actions.filter);
  add(u"actions.cancel"_s, c.actions.cancel);
  add(u"actions.submit"_s, c.actions.submit);
  add(u"actions.close"_s, c.actions.close);
  add(u"actions.done"_s, c.actions.done);
  add(u"actions.paste"_s, c.actions.paste);
  add(u"actions.copy"_s, c.actions.copy);
  add(u"dialogs.actionCannotBeUndone"_s, c.dialogs.actionCannotBeUndone);
  add(u"dialogs.deleteQuestion"_s, c.dialogs.deleteQuestion);
  add(u"clipboardTab.emptyClipboard"_s, c.clipboardTab.emptyClipboard);
  add(u"clipboardTab.filesNotSupported"_s, c.clipboardTab.filesNotSupported);
  add(u"clipboardTab.filesNotSupportedCount"_s, c.clipboardTab.filesNotSupportedCount);
  add(u"clipboardTab.clipboardIsEmpty"_s, c.clipboardTab.clipboardIsEmpty);
  add(u"clipboardTab.image"_s, c.clipboardTab.image);
  add(u"clipboardTab.text"_s, c.clipboardTab.text);
  add(u"clipboardTab.showLess"_s, c.clipboardTab.showLess);
  add(u"clipboardTab.showMore"_s, c.clipboardTab.showMore);
  add(u"clipboardTab.copiedNotice"_s, c.clipboardTab.copiedNotice);
  add(u"clipboardTab.clipboardCleared"_s, c.clipboardTab.clipboardCleared);
  add(u"clipboardTab.showSecret"_s, c.clipboardTab.showSecret);
  add(u"clipboardTab.hideSecret"_s, c.clipboardTab.hideSecret);
  add(u"clipboardTab.imageUnreadable"_s, c.clipboardTab.imageUnreadable);
  add(u"clipboardTab.imageTooLarge"_s, c.clipboardTab.imageTooLarge);
  add(u"clipboardEdit.addUrl"_s, c.clipboardEdit.addUrl);
  add(u"clipboardEdit.enterTextOrUrlToCopy"_s, c.clipboardEdit.enterTextOrUrlToCopy);
  add(u"clipboardEdit.enterOrEditTextOrUrl"_s, c.clipboardEdit.enterOrEditTextOrUrl);
  add(u"clipboardEdit.clipboardOptions"_s, c.clipboardEdit.clipboardOptions);
  add(u"clipboardEdit.copyToClipboard"_s, c.clipboardEdit.copyToClipboard);
  add(u"imagePick.selectImageFromGallery"_s, c.imagePick.selectImageFromGallery);
  add(u"imagePick.photo"_s, c.imagePick.photo);
  add(u"imagePick.takePhoto"_s, c.imagePick.takePhoto);
  add(u"deviceList.deviceOffline"_s, c.deviceList.deviceOffline);
  add(u"deviceList.needHelp"_s, c.deviceList.needHelp);
  add(u"deviceList.startUsingApp"_s, c.deviceList.startUsingApp);
  add(u"deviceList.runAppOnAnotherDevice"_s, c.deviceList.runAppOnAnotherDevice);
  add(u"deviceList.deviceNotListedHint"_s, c.deviceList.deviceNotListedHint);
  add(u"deviceList.failedToConnect"_s, c.deviceList.failedToConnect);
  add(u"deviceEdit.deviceName"_s, c.deviceEdit.deviceName);
  add(u"deviceEdit.deviceTypes"_s, c.deviceEdit.deviceTypes);
  add(u"deviceEdit.editName"_s, c.deviceEdit.editName);
  add(u"deviceEdit.hideFromList"_s, c.deviceEdit.hideFromList);
  add(u"addDeviceDialog.deviceAddressHint"_s, c.addDeviceDialog.deviceAddressHint);
  add(u"addDeviceDialog.portOptional"_s, c.addDeviceDialog.portOptional);
  add(u"addDeviceDialog.lookupIpAddress"_s, c.addDeviceDialog.lookupIpAddress);
  add(u"addDeviceDialog.noUnpairedDevices"_s, c.addDeviceDialog.noUnpairedDevices);
  add(u"addDeviceDialog.addDevice"_s, c.addDeviceDialog.addDevice);
  add(u"pairing.pairedWith"_s, c.pairing.pairedWith);
  add(u"pairing.pairingRequestSent"_s, c.pairing.pairingRequestSent);
  add(u"pairing.waitingForApproval"_s, c.pairing.waitingForApproval);
  add(u"pairing.pairingDeclined"_s, c.pairing.pairingDeclined);
  add(u"pairing.awaitingApproval"_s, c.pairing.awaitingApproval);
  add(u"pairing.approved"_s, c.pairing.approved);
  add(u"pairing.declined"_s, c.pairing.declined);
  add(u"pairing.noAnswer"_s, c.pairing.noAnswer);
  add(u"pairing.pairingNoAnswer"_s, c.pairing.pairingNoAnswer);
  add(u"pairing.pairingFailedWithError"_s, c.pairing.pairingFailedWithError);
  add(u"pairing.pairingFailedInvalidResponse"_s, c.pairing.pairingFailedInvalidResponse);
  add(u"pairing.pairWithQuestion"_s, c.pairing.pairWithQuestion);
  add(u"pairing.pairingRequestNote"_s, c.pairing.pairingRequestNote);
  add(u"pairing.sendPairingRequest"_s, c.pairing.sendPairingRequest);
  add(u"pairingRequest.decline"_s, c.pairingRequest.decline);
  add(u"pairingRequest.approve"_s, c.pairingRequest.approve);
  add(u"pairingRequest.pairWithThisDevice"_s, c.pairingRequest.pairWithThisDevice);
  add(u"transfer.pastedToClipboard"_s, c.transfer.pastedToClipboard);
  add(u"transfer.copiedToClipboard"_s, c.transfer.copiedToClipboard);
  add(u"transfer.copiedFromClipboard"_s, c.transfer.copiedFromClipboard);
  add(u"transfer.devicesNotPaired"_s, c.transfer.devicesNotPaired);
  add(u"transfer.peerBusy"_s, c.transfer.peerBusy);
  add(u"transfer.busyWithAnotherRequest"_s, c.transfer.busyWithAnotherRequest);
  add(u"transfer.noPastePermission"_s, c.transfer.noPastePermission);
  add(u"transfer.noCopyPermission"_s, c.transfer.noCopyPermission);
  add(u"transfer.peerClipboardEmpty"_s, c.transfer.peerClipboardEmpty);
  add(u"transfer.pasteFailed"_s, c.transfer.pasteFailed);
  add(u"transfer.copyFailed"_s, c.transfer.copyFailed);
  add(u"transfer.receivedImageUnreadable"_s, c.transfer.receivedImageUnreadable);
  add(u"transfer.receivedImageTooLarge"_s, c.transfer.receivedImageTooLarge);
  add(u"transferCancel.copyCanceled"_s, c.transferCancel.copyCanceled);
  add(u"transferCancel.cancelCopyQuestion"_s, c.transferCancel.cancelCopyQuestion);
  add(u"transferCancel.cancelPasteQuestion"_s, c.transferCancel.cancelPasteQuestion);
  add(u"transferCancel.pasteCanceled"_s, c.transferCancel.pasteCanceled);
  add(u"history.historyPlaceholder"_s, c.history.historyPlaceholder);
  add(u"history.selectedCount"_s, c.history.selectedCount);
  add(u"history.deletedPermanently"_s, c.history.deletedPermanently);
  add(u"history.clearHistoryForQuestion"_s, c.history.clearHistoryForQuestion);
  add(u"history.clearHistoryQuestion"_s, c.history.clearHistoryQuestion);
  add(u"history.historyCleared"_s, c.history.historyCleared);
  add(u"history.historyClearedFor"_s, c.history.historyClearedFor);
  add(u"history.shareUnavailable"_s, c.history.shareUnavailable);
  add(u"history.deleteSelectedQuestion"_s, c.history.deleteSelectedQuestion);
  add(u"settings.application"_s, c.settings.application);
  add(u"settings.network"_s, c.settings.network);
  add(u"settings.advanced"_s, c.settings.advanced);
  add(u"settings.colorsAndUi"_s, c.settings.colorsAndUi);
  add(u"settings.language"_s, c.settings.language);
  add(u"settings.theme"_s, c.settings.theme);
  add(u"settings.primaryColor"_s, c.settings.primaryColor);
  add(u"settings.navigationBar"_s, c.settings.navigationBar);
  add(u"settings.saveToHistory"_s, c.settings.saveToHistory);
  add(u"settings.numberOfSavedItems"_s, c.settings.numberOfSavedItems);
  add(u"settings.clearNow"_s, c.settings.clearNow);
  add(u"settings.preserveTextFormatting"_s, c.settings.preserveTextFormatting);
  add(u"settings.keepRunningInBackground"_s, c.settings.keepRunningInBackground);
  add(u"settings.autostartOnSystemStartup"_s, c.settings.autostartOnSystemStartup);
  add(u"settings.hideUnpairedDevices"_s, c.settings.hideUnpairedDevices);
  add(u"settings.blockPairingRequests"_s, c.settings.blockPairingRequests);
  add(u"settings.serverRestarted"_s, c.settings.serverRestarted);
  add(u"settings.updateFirewallRulesLabel"_s, c.settings.updateFirewallRulesLabel);
  add(u"settings.themes.themeDark"_s, c.settings.themes.themeDark);
  add(u"settings.themes.themeLight"_s, c.settings.themes.themeLight);
  add(u"settings.themes.systemDefault"_s, c.settings.themes.systemDefault);
  add(u"settings.themes.system"_s, c.settings.themes.system);
  add(u"settings.themes.custom"_s, c.settings.themes.custom);
  add(u"settings.themes.colorDynamic"_s, c.settings.themes.colorDynamic);
  add(u"settings.discovery.portAndDiscovery"_s, c.settings.discovery.portAndDiscovery);
  add(u"settings.discovery.port"_s, c.settings.discovery.port);
  add(u"settings.discovery.portHelp"_s, c.settings.discovery.portHelp);
  add(u"settings.discovery.portHint"_s, c.settings.discovery.portHint);
  add(u"settings.discovery.multicastDiscovery"_s, c.settings.discovery.multicastDiscovery);
  add(u"settings.discovery.multicastGroupHelp"_s, c.settings.discovery.multicastGroupHelp);
  add(u"settings.discovery.multicastGroupHint"_s, c.settings.discovery.multicastGroupHint);
  add(u"settings.discovery.networkScan"_s, c.settings.discovery.networkScan);
  add(u"settings.discovery.invalidIpRange"_s, c.settings.discovery.invalidIpRange);
  add(u"settings.discovery.invalidMulticastGroup"_s, c.settings.discovery.invalidMulticastGroup);
  add(u"settings.discovery.ipRangeHelp"_s, c.settings.discovery.ipRangeHelp);
  add(u"settings.discovery.ipRangeHint"_s, c.settings.discovery.ipRangeHint);
  add(u"settings.translation.languageName"_s, c.settings.translation.languageName);
  add(u"settings.translation.translatedByMachine"_s, c.settings.translation.translatedByMachine);
  add(u"settings.translation.improveTranslationHint"_s, c.settings.translation.improveTranslationHint);
  add(u"settings.translation.editTranslation"_s, c.settings.translation.editTranslation);
  add(u"settings.translation.translationChecked"_s, c.settings.translation.translationChecked);
  add(u"settings.reset.resetWarning"_s, c.settings.reset.resetWarning);
  add(u"settings.reset.resetSettingsQuestion"_s, c.settings.reset.resetSettingsQuestion);
  add(u"settings.reset.damagedSettingsMoved"_s, c.settings.reset.damagedSettingsMoved);
  add(u"settings.reset.resetSettings"_s, c.settings.reset.resetSettings);
  add(u"networkLog.networkLogAndInfo"_s, c.networkLog.networkLogAndInfo);
  add(u"networkLog.networkLogAndInfoTitle"_s, c.networkLog.networkLogAndInfoTitle);
  add(u"networkLog.copyLog"_s, c.networkLog.copyLog);
  add(u"networkLog.clearLog"_s, c.networkLog.clearLog);
  add(u"infoPage.systemInfo"_s, c.infoPage.systemInfo);
  add(u"infoPage.displays"_s, c.infoPage.displays);
  add(u"infoPage.ip"_s, c.infoPage.ip);
  add(u"infoPage.os"_s, c.infoPage.os);
  add(u"infoPage.commandLine"_s, c.infoPage.commandLine);
  add(u"infoPage.copyInfo"_s, c.infoPage.copyInfo);
  add(u"helpPage.help"_s, c.helpPage.help);
  add(u"helpPage.helpText"_s, c.helpPage.helpText);
  add(u"aboutPage.about"_s, c.aboutPage.about);
  add(u"aboutPage.version"_s, c.aboutPage.version);
  add(u"aboutPage.appDescription"_s, c.aboutPage.appDescription);
  add(u"aboutPage.supportedPlatforms"_s, c.aboutPage.supportedPlatforms);
  add(u"aboutPage.appStoreNote"_s, c.aboutPage.appStoreNote);
  add(u"aboutPage.visitWebsite"_s, c.aboutPage.visitWebsite);
  add(u"legal.privacyPolicy"_s, c.legal.privacyPolicy);
  add(u"legal.termsOfUse"_s, c.legal.termsOfUse);
  add(u"legal.licenses"_s, c.legal.licenses);
  add(u"legal.permissions"_s, c.legal.permissions);
  add(u"serverError.serverFailure"_s, c.serverError.serverFailure);
  add(u"serverError.serverFailureHint"_s, c.serverError.serverFailureHint);
  add(u"serverError.restartServerLabel"_s, c.serverError.restartServerLabel);
  add(u"serverError.portTaken"_s, c.serverError.portTaken);
  add(u"crop.cropSquare"_s, c.crop.cropSquare);
  add(u"crop.cropOriginal"_s, c.crop.cropOriginal);
  add(u"crop.cropFree"_s, c.crop.cropFree);
  add(u"crop.reset"_s, c.crop.reset);
  add(u"imageTransform.flipVertically"_s, c.imageTransform.flipVertically);
  add(u"imageTransform.flipHorizontally"_s, c.imageTransform.flipHorizontally);
  add(u"camera.cameraAccessTitle"_s, c.camera.cameraAccessTitle);
  add(u"camera.cameraAccessMessage"_s, c.camera.cameraAccessMessage);
  add(u"camera.openSettings"_s, c.camera.openSettings);
  add(u"tray.showApp"_s, c.tray.showApp);
  add(u"tray.quit"_s, c.tray.quit);
  return std::move(list.entries);
}

nlohmann::ordered_json catalogToJson(const TextCatalog& catalog) {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  for (const CatalogEntry& entry : catalogEntries(catalog)) {
    const QStringList parts = entry.path.split(u'.');
    nlohmann::ordered_json* node = &root;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) node = &(*node)[parts[i].toStdString()];
    nlohmann::ordered_json& slot = (*node)[parts.back().toStdString()];
    switch (entry.kind) {
      case CatalogEntry::Kind::text:
      case CatalogEntry::Kind::values: slot = entry.text.toStdString(); break;
      case CatalogEntry::Kind::plural: slot = formsToJson(entry.forms); break;
      case CatalogEntry::Kind::list: {
        slot = nlohmann::ordered_json::array();
        for (const QString& item : entry.list) slot.push_back(item.toStdString());
        break;
      }
    }
  }
  return root;
}

QByteArray languageFileBytes(const TextCatalog& catalog) {
  const std::string text = catalogToJson(catalog).dump(2, ' ', false) + "\n";
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qb
