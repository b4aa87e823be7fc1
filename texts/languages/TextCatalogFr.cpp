// French. Texts not replaced here stay English.
//
// Glossary: clipboard presse-papiers, copy copier, paste coller, pair appairer (appairage),
// device appareil, history historique, settings paramètres, pairing request demande d'appairage.
// Formal address (vous); a blank before ":", "?" and "!"; title case where English has it.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// Lives in an unnamed namespace, so code outside this file reaches it only through
// makeTextCatalogFr below. It is final and adds no members. Its only work is the replace calls in
// the constructor, applied to fields it inherits from LanguageCatalog.
class TextCatalogFr final : public LanguageCatalog {
 public:
  // The base is built first with AppLocale::fr and the moved resolver, and that must happen before
  // the inherited groups can be replaced in the body. The optional resolver is passed on unchanged
  // whether or not it holds a value. Any entry not named in the body keeps its English text, as
  // the file comment says.
  explicit TextCatalogFr(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::fr, std::move(cardinalResolver)) {
    replace(general.history, u"Historique"_s);
    replace(general.options, u"Options"_s);
    replace(general.clipboard, u"Presse-papiers"_s);
    replace(general.all, u"Tous"_s);
    replace(general.settings, u"Paramètres"_s);
    replace(general.error, u"Erreur"_s);
    replace(general.empty, u"Vide"_s);
    replace(general.devices, u"Appareils"_s);
    replace(general.menu, u"Menu"_s);

    replace(actions.delete_, u"Supprimer"_s);
    replace(actions.selectAll, u"Tout Sélectionner"_s);
    replace(actions.share, u"Partager"_s);
    replace(actions.add, u"Ajouter"_s);
    replace(actions.ok, u"OK"_s);
    replace(actions.clear, u"Effacer"_s);
    replace(actions.refresh, u"Actualiser"_s);
    replace(actions.filter, u"Filtrer"_s);
    replace(actions.cancel, u"Annuler"_s);
    replace(actions.submit, u"Envoyer"_s);
    replace(actions.close, u"Fermer"_s);
    replace(actions.done, u"Terminé"_s);
    replace(actions.paste, u"Coller"_s);
    replace(actions.copy, u"Copier"_s);

    replace(dialogs.actionCannotBeUndone, u"Cette action est irréversible."_s);
    replace(dialogs.deleteQuestion, u"Supprimer <name> ?"_s);

    replace(clipboardTab.emptyClipboard, u"Vider le presse-papiers"_s);
    // The counted variant after this entry also fills many, unlike the Finnish catalog. Under CLDR
    // French, many takes exact millions such as 1000000, which French writes with "de", as in
    // "1000000 de fichiers". 2 or 25 take the other text.
    replace(clipboardTab.filesNotSupported, u"Le copier-coller de fichiers n'est pas encore pris en charge"_s);
    // The one form also holds 0.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"<n> fichier (pas encore pris en charge)"_s,
                        .many = u"<n> de fichiers (pas encore pris en charge)"_s,
                        .other = u"<n> fichiers (pas encore pris en charge)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"Le presse-papiers est vide"_s);
    replace(clipboardTab.image, u"Image"_s);
    replace(clipboardTab.text, u"Texte"_s);
    replace(clipboardTab.showLess, u"Afficher Moins"_s);
    replace(clipboardTab.showMore, u"Afficher Plus"_s);
    replace(clipboardTab.copiedNotice, u"Copié dans le presse-papiers"_s);
    replace(clipboardTab.clipboardCleared, u"Presse-papiers vidé"_s);
    replace(clipboardTab.showSecret, u"Afficher"_s);
    replace(clipboardTab.hideSecret, u"Masquer"_s);

    replace(clipboardEdit.addUrl, u"Ajouter une URL"_s);
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Saisissez un texte ou une URL à copier"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Saisir/modifier un texte ou une URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Options du Presse-papiers"_s);
    replace(clipboardEdit.copyToClipboard, u"Copier dans le presse-papiers"_s);

    replace(imagePick.selectImageFromGallery, u"Choisir une image dans la galerie"_s);
    replace(imagePick.photo, u"Photo"_s);
    replace(imagePick.takePhoto, u"Prendre une photo avec l'appareil photo intégré"_s);

    // <device> is the subject and needs no change in French, so the name stands at the front of
    // the sentence without a colon.
    replace(deviceList.deviceOffline, u"<device> est hors ligne"_s);
    replace(deviceList.needHelp, u"Besoin d'aide ?"_s);
    replace(deviceList.startUsingApp, u"Commencez à utiliser Quillbay !"_s);
    // The \n breaks the hint into two lines. The plus sign sits in guillemets with a space inside
    // each mark, matching the blank-before-punctuation rule the file comment sets.
    replace(deviceList.runAppOnAnotherDevice,
            u"Lancez l'application sur un autre appareil\net cliquez sur le bouton « + »"_s);
    // Adjacent literals join into one string at compile time. The trailing space after "ou" is
    // what keeps "ou" and "Wi-Fi" apart.
    replace(deviceList.deviceNotListedHint,
            u"Si votre appareil ne figure pas dans la liste, vérifiez qu'il est connecté au même réseau local ou "
            u"Wi-Fi, que l'application est lancée et que le pare-feu est correctement configuré."_s);
    replace(deviceList.failedToConnect, u"Échec de la connexion"_s);

    replace(deviceEdit.deviceName, u"Nom de l'appareil"_s);
    // The list is positional. The seven names come in the same order as the Finnish list, with the
    // five platform names untranslated and the unknown type and this device last. Moving one would
    // shift every later name out of line with the other catalog.
    replace(deviceEdit.deviceTypes,
            QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s, u"Inconnu"_s, u"Cet Appareil"_s});
    replace(deviceEdit.editName, u"Modifier le nom"_s);
    replace(deviceEdit.hideFromList, u"Masquer de la liste"_s);

    // The IP[:port] pattern and the example address stay as they are. Only "ex." replaces the
    // English abbreviation.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:port] (ex. 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"Le port est facultatif, par défaut <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Rechercher une Adresse IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"Aucun appareil non appairé"_s);
    replace(addDeviceDialog.addDevice, u"Ajouter un Appareil"_s);

    replace(pairing.pairedWith, u"Appairé avec <device>"_s);
    replace(pairing.pairingRequestSent, u"Demande d'appairage envoyée à <device>"_s);
    replace(pairing.waitingForApproval,
            u"En attente de l'approbation de votre demande d'appairage sur <device>"_s);
    // Status texts about one device use a "<device> : " prefix, so the name stands on its own and
    // the message after the colon starts with a capital. The blank before the colon is part of the
    // literal.
    replace(pairing.pairingDeclined, u"<device> : Demande d'appairage refusée"_s);
    replace(pairing.awaitingApproval, u"En attente d'approbation…"_s);
    replace(pairing.approved, u"Appairage approuvé"_s);
    replace(pairing.declined, u"Appairage refusé"_s);
    replace(pairing.noAnswer, u"Pas de réponse"_s);
    replace(pairing.pairingNoAnswer, u"<device> : Pas de réponse à la demande d'appairage"_s);
    // "n°" is literal text placed before the <code> token, so the value that replaces it reads as
    // an error number.
    replace(pairing.pairingFailedWithError, u"<device> : Échec de l'appairage avec l'erreur n° <code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device> : Échec de l'appairage (réponse non valide)"_s);
    // The question mark also follows a blank, so the name is never directly followed by the
    // punctuation.
    replace(pairing.pairWithQuestion, u"Appairer avec <device> ?"_s);
    replace(pairing.pairingRequestNote,
            u"Dès que votre demande d'appairage sera approuvée, vous pourrez copier et coller le contenu du "
            u"presse-papiers entre les appareils."_s);
    replace(pairing.sendPairingRequest, u"Envoyer une Demande d'Appairage"_s);

    replace(pairingRequest.decline, u"Refuser"_s);
    replace(pairingRequest.approve, u"Approuver"_s);
    replace(pairingRequest.pairWithThisDevice, u"Appairer avec cet appareil ?"_s);

    replace(transfer.pastedToClipboard, u"<device> : Collé dans le presse-papiers"_s);
    replace(transfer.copiedFromClipboard, u"<device> : Copié depuis le presse-papiers"_s);
    replace(transfer.devicesNotPaired, u"<device> : Appareils non appairés"_s);
    replace(transfer.busyWithAnotherRequest, u"<device> : Occupé par une autre demande"_s);
    replace(transfer.noPastePermission, u"<device> : Pas d'autorisation de coller"_s);
    replace(transfer.noCopyPermission, u"<device> : Pas d'autorisation de copier"_s);
    replace(transfer.peerClipboardEmpty, u"<device> : Le presse-papiers est vide"_s);
    // These two carry <error> after the colon, so they give the direction with "sur" or "depuis"
    // before the name instead of using the prefix form.
    replace(transfer.pasteFailed, u"Coller sur <device> : <error>"_s);
    replace(transfer.copyFailed, u"Copier depuis <device> : <error>"_s);

    replace(transferCancel.copyCanceled, u"<device> : Copie annulée"_s);
    replace(transferCancel.cancelCopyQuestion, u"Annuler la copie ?"_s);
    replace(transferCancel.cancelPasteQuestion, u"Annuler le collage ?"_s);
    replace(transferCancel.pasteCanceled, u"<device> : Collage annulé"_s);

    replace(history.historyPlaceholder, u"L'historique du presse-papiers apparaîtra ici"_s);
    // Holds two tokens. "sélectionné(s)" covers both singular and plural because this entry has no
    // plural forms. The PluralForms entry that follows gives the same text for many and other.
    replace(history.selectedCount, u"<selected> sur <total> sélectionné(s)"_s);
    // The one form also holds 0.
    replace(history.deletedPermanently,
            PluralForms{.one = u"(<n>) Supprimé définitivement"_s, .many = u"(<n>) Supprimés définitivement"_s,
                        .other = u"(<n>) Supprimés définitivement"_s});
    replace(history.clearHistoryForQuestion, u"Effacer l'historique de <name> ?"_s);
    replace(history.clearHistoryQuestion, u"Effacer l'historique ?"_s);
    replace(history.historyCleared, u"Historique effacé"_s);
    replace(history.historyClearedFor, u"Historique de <name> effacé"_s);
    replace(history.shareUnavailable, u"Impossible d'ouvrir un dossier pour afficher le fichier"_s);
    replace(history.deleteSelectedQuestion, u"Supprimer la sélection ?"_s);

    replace(settings.application, u"Application"_s);
    replace(settings.network, u"Réseau"_s);
    replace(settings.advanced, u"Avancé"_s);
    replace(settings.colorsAndUi, u"Couleurs et interface"_s);
    replace(settings.language, u"Langue"_s);
    replace(settings.theme, u"Thème"_s);
    replace(settings.primaryColor, u"Couleur principale"_s);
    replace(settings.navigationBar, u"Barre de Navigation"_s);
    replace(settings.saveToHistory, u"Enregistrer dans l'historique"_s);
    replace(settings.numberOfSavedItems, u"Nombre d'éléments enregistrés"_s);
    replace(settings.clearNow, u"Effacer maintenant"_s);
    replace(settings.preserveTextFormatting, u"Préserver la mise en forme du texte"_s);
    replace(settings.keepRunningInBackground, u"Continuer en arrière-plan"_s);
    replace(settings.autostartOnSystemStartup, u"Lancer au démarrage du système"_s);
    replace(settings.hideUnpairedDevices, u"Masquer les appareils non appairés"_s);
    replace(settings.blockPairingRequests, u"Bloquer les demandes d'appairage"_s);
    replace(settings.serverRestarted, u"Serveur redémarré"_s);
    replace(settings.updateFirewallRulesLabel, u"Mettre à Jour les Règles du Pare-feu"_s);

    replace(settings.themes.themeDark, u"Sombre"_s);
    replace(settings.themes.themeLight, u"Clair"_s);
    replace(settings.themes.system, u"Système"_s);
    replace(settings.themes.custom, u"Personnalisé"_s);
    replace(settings.themes.colorDynamic, u"Dynamique"_s);

    replace(settings.discovery.portAndDiscovery, u"Port et Découverte"_s);
    replace(settings.discovery.port, u"Port"_s);
    // The literals form one paragraph, so each piece except the last ends in a space. The
    // discovery help texts below follow the same rule.
    replace(settings.discovery.portHelp,
            u"Ce port sert à recevoir les demandes entrantes via TCP. Il doit être le même pour toutes les instances "
            u"de Quillbay de votre réseau local. Le trafic est chiffré de bout en bout."_s);
    replace(settings.discovery.portHint, u"#port (ex. 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Découverte Multicast"_s);
    replace(settings.discovery.multicastGroupHelp,
            u"Ce groupe multicast sert à la découverte des appareils et aux annonces via UDP. Le port multicast peut "
            u"être indiqué après deux-points. À défaut, il prend la même valeur que pour TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:port] (ex. 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Analyse du Réseau"_s);
    replace(settings.discovery.invalidIpRange, u"Plage d'adresses IP non valide"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Groupe multicast non valide"_s);
    // Three literals joined into one sentence run. The break before "X.X.X.0-255" falls at a
    // space, so the range is not split.
    replace(settings.discovery.ipRangeHelp,
            u"Si vos appareils reçoivent toujours des adresses IP dans une plage précise, l'indiquer peut réduire "
            u"nettement la durée de l'analyse. Sinon, si le champ reste vide, l'analyse couvre les adresses "
            u"X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Plage IP (ex. 192.168.0.1-99)"_s);

    // The language's own name in French, just as the Finnish catalog gives its name in Finnish.
    replace(settings.translation.languageName, u"Français"_s);
    replace(settings.translation.translatedByMachine, u"Traduit par GPT-4 !"_s);
    replace(settings.translation.improveTranslationHint,
            u"Si vous pouvez améliorer cette traduction, ouvrez Paramètres ⇾ Langue pour réviser le fichier de "
            u"langue."_s);
    replace(settings.translation.editTranslation, u"Modifier la Traduction"_s);
    replace(settings.translation.translationChecked, QString());

    // The line breaks and the "- " items are part of the text. The doubled \n puts a blank line
    // before the closing sentence, in the same layout as the Finnish warning.
    replace(settings.reset.resetWarning,
            u"AVERTISSEMENT :\n- l'historique du presse-papiers sera effacé\n- tous les appareils appairés seront "
            u"supprimés\n- les paramètres seront réinitialisés\n\nREDÉMARREZ L'APPLICATION POUR APPLIQUER !"_s);
    replace(settings.reset.resetSettingsQuestion, u"Réinitialiser les paramètres ?"_s);
    replace(settings.reset.damagedSettingsMoved, u"Les paramètres n'ont pas pu être lus et ont été déplacés vers <name>. Cet appareil démarre avec de nouveaux paramètres : associez à nouveau vos appareils."_s);

    replace(networkLog.networkLogAndInfo, u"Journal réseau et infos"_s);
    replace(networkLog.networkLogAndInfoTitle, u"Journal Réseau et Infos"_s);

    replace(infoPage.systemInfo, u"Infos système"_s);
    replace(infoPage.displays, u"Écrans"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Système d'exploitation"_s);
    replace(infoPage.commandLine, u"Ligne de commande"_s);

    replace(helpPage.help, u"Aide"_s);
    // One long string built from adjacent literals, with \n where a new line starts and a space
    // where a sentence goes on. The **…** section markers and the \t- item openers are the same as
    // in the Finnish text. The quoted option and the tab and button names match the saveToHistory,
    // general and actions entries, so the help text uses the labels the user sees.
    replace(helpPage.helpText,
            u"1. **Installation** :\n"
            u"\t- Pour commencer à utiliser Quillbay, installez-le sur deux appareils ou plus connectés au même réseau "
            u"local ou Wi-Fi.\n"
            u"\t- De nombreux appareils sont pris en charge : PC Windows, Mac, iPhone, iPad, téléphones et tablettes "
            u"Android.\n"
            u"2. **Appairage des appareils** :\n"
            u"\t- Dans l'onglet Presse-papiers, les appareils non appairés sont marqués d'un astérisque (*). Touchez "
            u"un appareil pour lui envoyer une demande d'appairage.\n"
            u"\t- Une fois la demande approuvée sur l'autre appareil, vous pouvez facilement copier et coller le "
            u"contenu du presse-papiers entre les appareils.\n"
            u"\t- Gérez les appareils appairés dans l'onglet Appareils : réorganisez-les, modifiez-les ou "
            u"supprimez-les selon vos besoins.\n"
            u"\t- N'appairez que des appareils qui vous appartiennent et en lesquels vous avez confiance !\n"
            u"3. **Copier et coller** :\n"
            u"\t- Le contenu du presse-papiers de votre appareil s'affiche en haut de l'onglet Presse-papiers.\n"
            u"\t- Vous pouvez modifier le texte ou les images qui se trouvent dans le presse-papiers. Sur les "
            u"appareils mobiles, vous pouvez aussi coller des photos directement depuis l'appareil photo intégré ou "
            u"choisir des images dans la galerie.\n"
            u"\t- Pour envoyer le contenu de votre presse-papiers à un appareil distant, touchez le bouton Coller de "
            u"cet appareil.\n"
            u"\t- Pour copier le contenu du presse-papiers d'un appareil distant, utilisez le bouton Copier.\n"
            u"\t- Lors du transfert d'un fichier volumineux, le bouton Copier ou Coller affiche la progression en "
            u"pourcentage. Cliquez à nouveau sur le bouton pour annuler le transfert.\n"
            u"\t- Si l'option « Enregistrer dans l'historique » est activée, vos copies et collages apparaissent dans "
            u"l'onglet Historique. Vous pouvez ainsi restaurer rapidement le contenu du presse-papiers au besoin.\n"
            u"4. **Confidentialité et sécurité** :\n"
            u"\t- Les textes, images, fichiers et commandes sont transférés en toute sécurité entre vos appareils "
            u"via le réseau local ou le Wi-Fi, avec un chiffrement conforme aux normes du secteur.\n"
            u"\t- Les données sont stockées uniquement sur vos appareils, jamais envoyées vers des serveurs ou des "
            u"bases de données externes."_s);

    replace(aboutPage.about, u"À propos"_s);
    // <version> is the only token. The colon has a blank before it, unlike the Finnish entry.
    replace(aboutPage.version, u"Version : <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay vous permet de copier et coller facilement du texte, des images et des fichiers entre "
            u"plusieurs appareils."_s);
    replace(aboutPage.supportedPlatforms, u"Plateformes prises en charge : Android, iOS, Mac et Windows."_s);
    replace(aboutPage.appStoreNote,
            u"L'application est disponible au téléchargement sur l'App Store pour votre Mac, iPhone et iPad !"_s);
    replace(aboutPage.visitWebsite, u"Visiter le site web"_s);

    replace(legal.privacyPolicy, u"Politique de Confidentialité"_s);
    replace(legal.termsOfUse, u"Conditions d'Utilisation"_s);
    replace(legal.licenses, u"Licences"_s);
    replace(legal.permissions, u"Autorisations :"_s);

    replace(serverError.serverFailure, u"Panne du Serveur"_s);
    // The quoted button name matches restartServerLabel word for word, including its title case,
    // so the hint points at the label that is actually shown.
    replace(serverError.serverFailureHint,
            u"Les autres appareils ne pourront pas se connecter. Cliquez sur « Redémarrer le Serveur » pour "
            u"corriger le problème."_s);
    replace(serverError.restartServerLabel, u"Redémarrer le Serveur"_s);
    // A single literal with <port> near the start. The colon joins the cause to its effect.
    replace(serverError.portTaken,
            u"Le port <port> est utilisé par un autre programme : les autres appareils ne peuvent pas se connecter. Choisissez un autre port."_s);

    replace(crop.cropSquare, u"Carré"_s);
    replace(crop.cropOriginal, u"Original"_s);
    replace(crop.cropFree, u"Libre"_s);
    replace(crop.reset, u"Réinitialiser"_s);

    replace(imageTransform.flipVertically, u"Retourner Verticalement"_s);
    replace(imageTransform.flipHorizontally, u"Retourner Horizontalement"_s);

    replace(tray.showApp, u"Afficher Quillbay"_s);
    replace(tray.quit, u"Quitter"_s);
  }
};

}  // namespace

// The only route to the French catalog from outside this file. It moves the optional resolver into
// the constructor and returns the object as its TextCatalog base, and the caller owns it through
// the unique_ptr.
std::unique_ptr<TextCatalog> makeTextCatalogFr(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogFr>(std::move(cardinalResolver));
}

}  // namespace qb
