// Spanish. Texts not replaced here stay English.
//
// Glossary: clipboard portapapeles, copy copiar, paste pegar, pair emparejar (emparejamiento),
// device dispositivo, history historial, settings configuración, pairing request solicitud de
// emparejamiento. Informal address (tú), as current desktop software; title case where English has it.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

using namespace Qt::StringLiterals;

// Sealed LanguageCatalog subclass that does all its work in its constructor and keeps no state of
// its own. It lives in the unnamed namespace, so other files can create it only through
// makeTextCatalogEs below.
class TextCatalogEs final : public LanguageCatalog {
 public:
  // AppLocale::es and the moved resolver go to the base constructor before the body runs. Each
  // replace then sets one base field to a Spanish QString built with the _s literal. The
  // std::optional resolver may be empty.
  explicit TextCatalogEs(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::es, std::move(cardinalResolver)) {
    replace(general.history, u"Historial"_s);
    replace(general.options, u"Opciones"_s);
    replace(general.clipboard, u"Portapapeles"_s);
    replace(general.all, u"Todos"_s);
    replace(general.settings, u"Configuración"_s);
    replace(general.error, u"Error"_s);
    replace(general.empty, u"Vacío"_s);
    replace(general.devices, u"Dispositivos"_s);
    replace(general.menu, u"Menú"_s);

    replace(actions.delete_, u"Eliminar"_s);
    replace(actions.selectAll, u"Seleccionar Todo"_s);
    replace(actions.share, u"Compartir"_s);
    replace(actions.add, u"Añadir"_s);
    // Aceptar is used here, rather than the Latin OK the Greek catalog keeps.
    replace(actions.ok, u"Aceptar"_s);
    replace(actions.clear, u"Borrar"_s);
    replace(actions.refresh, u"Actualizar"_s);
    replace(actions.filter, u"Filtrar"_s);
    replace(actions.cancel, u"Cancelar"_s);
    replace(actions.submit, u"Enviar"_s);
    replace(actions.close, u"Cerrar"_s);
    replace(actions.done, u"Listo"_s);
    replace(actions.paste, u"Pegar"_s);
    replace(actions.copy, u"Copiar"_s);

    replace(dialogs.actionCannotBeUndone, u"Esta acción no se puede deshacer."_s);
    // Spanish questions need both ¿ and ?, so the <name> token sits between them. Any new question
    // text here must add the opening mark too.
    replace(dialogs.deleteQuestion, u"¿Eliminar <name>?"_s);

    replace(clipboardTab.emptyClipboard, u"Vaciar portapapeles"_s);
    replace(clipboardTab.filesNotSupported, u"Copiar y pegar archivos aún no es compatible"_s);
    // Three plural forms. Besides .one and .other, CLDR gives Spanish cardinals a many category
    // for large round counts such as 1000000, where Spanish grammar puts 'de' before the noun ('un
    // millón de archivos'), hence '<n> de archivos'. The .one text writes 1 literally rather than
    // using <n>.
    replace(clipboardTab.filesNotSupportedCount,
            PluralForms{.one = u"1 archivo (aún no compatible)"_s, .many = u"<n> de archivos (aún no compatibles)"_s,
                        .other = u"<n> archivos (aún no compatibles)"_s});
    replace(clipboardTab.clipboardIsEmpty, u"El portapapeles está vacío"_s);
    replace(clipboardTab.image, u"Imagen"_s);
    replace(clipboardTab.text, u"Texto"_s);
    // Mostrar Menos and Mostrar Más keep the verb, unlike the bare Greek comparatives.
    replace(clipboardTab.showLess, u"Mostrar Menos"_s);
    replace(clipboardTab.showMore, u"Mostrar Más"_s);
    replace(clipboardTab.copiedNotice, u"Copiado al portapapeles"_s);
    replace(clipboardTab.clipboardCleared, u"Portapapeles vaciado"_s);
    replace(clipboardTab.showSecret, u"Mostrar"_s);
    replace(clipboardTab.hideSecret, u"Ocultar"_s);

    replace(clipboardEdit.addUrl, u"Añadir URL"_s);
    // Escribe addresses the user as a command, while the next entry, Escribir/editar, is an
    // infinitive label.
    replace(clipboardEdit.enterTextOrUrlToCopy, u"Escribe un texto o una URL para copiar"_s);
    replace(clipboardEdit.enterOrEditTextOrUrl, u"Escribir/editar texto o URL"_s);
    replace(clipboardEdit.clipboardOptions, u"Opciones del Portapapeles"_s);
    replace(clipboardEdit.copyToClipboard, u"Copiar al portapapeles"_s);

    replace(imagePick.selectImageFromGallery, u"Seleccionar imagen de la galería"_s);
    replace(imagePick.photo, u"Foto"_s);
    replace(imagePick.takePhoto, u"Tomar una foto con la cámara integrada"_s);

    // Unlike most device messages, this one has no colon: the name is the subject of the sentence,
    // and conectado is masculine to agree with dispositivo.
    replace(deviceList.deviceOffline, u"<device> no está conectado"_s);
    replace(deviceList.needHelp, u"¿Necesitas ayuda?"_s);
    replace(deviceList.startUsingApp, u"¡Empieza a usar Quillbay!"_s);
    // \n splits the text over two lines, and «+» uses Spanish angle quotation marks.
    replace(deviceList.runAppOnAnotherDevice,
            u"Abre la aplicación en otro dispositivo\ny haz clic en el botón «+»"_s);
    // Adjacent literals are concatenated with nothing between them before _s applies, so each
    // piece but the last ends in a space. The break after 'wifi,' depends on it.
    replace(deviceList.deviceNotListedHint,
            u"Si tu dispositivo no aparece en la lista, comprueba que está conectado a la misma red local o wifi, "
            u"que la aplicación se está ejecutando y que el firewall está configurado correctamente."_s);
    replace(deviceList.failedToConnect, u"No se pudo conectar"_s);

    replace(deviceEdit.deviceName, u"Nombre del dispositivo"_s);
    // Replaced as one list of seven entries, in the same order as the Greek catalog. Platform
    // names stay as they are, and only Desconocido and Este Dispositivo are translated. Keep the
    // count and order when editing.
    replace(deviceEdit.deviceTypes, QStringList{u"Android"_s, u"iOS"_s, u"Mac"_s, u"Windows"_s, u"Linux"_s,
                                                u"Desconocido"_s, u"Este Dispositivo"_s});
    replace(deviceEdit.editName, u"Editar nombre"_s);
    replace(deviceEdit.hideFromList, u"Ocultar de la lista"_s);

    // 'p. ej.,' is the Spanish abbreviation for 'for example', followed by a comma before the
    // sample address.
    replace(addDeviceDialog.deviceAddressHint, u"IP[:puerto] (p. ej., 192.168.0.1)"_s);
    replace(addDeviceDialog.portOptional, u"El puerto es opcional; el predeterminado es <port>."_s);
    replace(addDeviceDialog.lookupIpAddress, u"Buscar Dirección IP"_s);
    replace(addDeviceDialog.noUnpairedDevices, u"No hay dispositivos sin emparejar"_s);
    replace(addDeviceDialog.addDevice, u"Añadir Dispositivo"_s);

    replace(pairing.pairedWith, u"Emparejado con <device>"_s);
    replace(pairing.pairingRequestSent, u"Solicitud de emparejamiento enviada a <device>"_s);
    // Split across two source lines only; the literal itself is one sentence ending with the
    // <device> token.
    replace(pairing.waitingForApproval,
            u"Esperando a que se apruebe tu solicitud de emparejamiento en <device>"_s);
    replace(pairing.pairingDeclined, u"<device>: Solicitud de emparejamiento rechazada"_s);
    replace(pairing.awaitingApproval, u"Esperando aprobación…"_s);
    replace(pairing.approved, u"Emparejamiento aprobado"_s);
    replace(pairing.declined, u"Emparejamiento rechazado"_s);
    replace(pairing.noAnswer, u"Sin respuesta"_s);
    replace(pairing.pairingNoAnswer, u"<device>: Sin respuesta a la solicitud de emparejamiento"_s);
    // 'n.º' is the Spanish number abbreviation before the <code> token: with 7 in its place, the
    // text ends 'error n.º 7'.
    replace(pairing.pairingFailedWithError, u"<device>: El emparejamiento falló con el error n.º <code>"_s);
    replace(pairing.pairingFailedInvalidResponse, u"<device>: El emparejamiento falló (respuesta no válida)"_s);
    replace(pairing.pairWithQuestion, u"¿Emparejar con <device>?"_s);
    // Makes the same promise as the pairing section of helpText, worded with 'copiar y pegar el
    // contenido del portapapeles' in both places; keep them in step.
    replace(pairing.pairingRequestNote,
            u"En cuanto se apruebe tu solicitud de emparejamiento, podrás copiar y pegar el contenido del "
            u"portapapeles entre los dispositivos."_s);
    replace(pairing.sendPairingRequest, u"Enviar Solicitud de Emparejamiento"_s);

    replace(pairingRequest.decline, u"Rechazar"_s);
    replace(pairingRequest.approve, u"Aprobar"_s);
    replace(pairingRequest.pairWithThisDevice, u"¿Emparejar con este dispositivo?"_s);

    // Transfer results start with '<device>:', like the Greek ones. The failure texts below put
    // the name inside the sentence and the error after the last colon.
    replace(transfer.pastedToClipboard, u"<device>: Pegado en el portapapeles"_s);
    replace(transfer.copiedFromClipboard, u"<device>: Copiado del portapapeles"_s);
    replace(transfer.devicesNotPaired, u"<device>: Dispositivos no emparejados"_s);
    replace(transfer.busyWithAnotherRequest, u"<device>: Ocupado con otra solicitud"_s);
    replace(transfer.noPastePermission, u"<device>: Sin permiso para pegar"_s);
    replace(transfer.noCopyPermission, u"<device>: Sin permiso para copiar"_s);
    replace(transfer.peerClipboardEmpty, u"<device>: El portapapeles está vacío"_s);
    replace(transfer.pasteFailed, u"Pegar en <device>: <error>"_s);
    replace(transfer.copyFailed, u"Copiar de <device>: <error>"_s);

    replace(transferCancel.copyCanceled, u"<device>: Copia cancelada"_s);
    replace(transferCancel.cancelCopyQuestion, u"¿Cancelar la copia?"_s);
    // The questions use feminine 'la copia' and masculine 'el pegado', matching the nouns in the
    // cancel notices around them.
    replace(transferCancel.cancelPasteQuestion, u"¿Cancelar el pegado?"_s);
    replace(transferCancel.pasteCanceled, u"<device>: Pegado cancelado"_s);

    replace(history.historyPlaceholder, u"El historial del portapapeles aparecerá aquí"_s);
    // With 2 and 5 in place of <selected> and <total>, the text reads '2 de 5 seleccionados';
    // seleccionados is masculine plural.
    replace(history.selectedCount, u"<selected> de <total> seleccionados"_s);
    // .many and .other are identical because a parenthesized count takes no 'de', while .one omits
    // the count entirely. With 4, the text reads '(4) eliminados definitivamente'.
    replace(history.deletedPermanently,
            PluralForms{.one = u"Eliminado definitivamente"_s, .many = u"(<n>) eliminados definitivamente"_s,
                        .other = u"(<n>) eliminados definitivamente"_s});
    replace(history.clearHistoryForQuestion, u"¿Borrar el historial de <name>?"_s);
    replace(history.clearHistoryQuestion, u"¿Borrar el historial?"_s);
    replace(history.historyCleared, u"Historial borrado"_s);
    replace(history.historyClearedFor, u"Historial de <name> borrado"_s);
    replace(history.shareUnavailable, u"No se pudo abrir una carpeta para mostrar el archivo"_s);
    replace(history.deleteSelectedQuestion, u"¿Eliminar los seleccionados?"_s);

    replace(settings.application, u"Aplicación"_s);
    replace(settings.network, u"Red"_s);
    replace(settings.advanced, u"Avanzado"_s);
    replace(settings.colorsAndUi, u"Colores e interfaz"_s);
    replace(settings.language, u"Idioma"_s);
    replace(settings.theme, u"Tema"_s);
    replace(settings.primaryColor, u"Color principal"_s);
    replace(settings.navigationBar, u"Barra de Navegación"_s);
    replace(settings.saveToHistory, u"Guardar en el historial"_s);
    replace(settings.numberOfSavedItems, u"Número de elementos guardados"_s);
    replace(settings.clearNow, u"Borrar ahora"_s);
    replace(settings.preserveTextFormatting, u"Preservar formato de texto"_s);
    replace(settings.keepRunningInBackground, u"Seguir ejecutándose en segundo plano"_s);
    replace(settings.autostartOnSystemStartup, u"Iniciar automáticamente con el sistema"_s);
    replace(settings.hideUnpairedDevices, u"Ocultar dispositivos sin emparejar"_s);
    replace(settings.blockPairingRequests, u"Bloquear solicitudes de emparejamiento"_s);
    replace(settings.serverRestarted, u"Servidor reiniciado"_s);
    replace(settings.updateFirewallRulesLabel, u"Actualizar Reglas del Firewall"_s);

    // The theme names are masculine adjectives agreeing with tema, the word used for
    // settings.theme: Oscuro, Claro, Personalizado, Dinámico.
    replace(settings.themes.themeDark, u"Oscuro"_s);
    replace(settings.themes.themeLight, u"Claro"_s);
    replace(settings.themes.system, u"Sistema"_s);
    replace(settings.themes.custom, u"Personalizado"_s);
    replace(settings.themes.colorDynamic, u"Dinámico"_s);

    replace(settings.discovery.portAndDiscovery, u"Puerto y Detección"_s);
    replace(settings.discovery.port, u"Puerto"_s);
    // States that the port must be identical on every instance on the local network; keep that
    // requirement when rewording.
    replace(settings.discovery.portHelp,
            u"Este puerto se usa para recibir solicitudes entrantes por TCP. Debe ser el mismo en todas las "
            u"instancias de Quillbay de tu red local. El tráfico está cifrado de extremo a extremo."_s);
    replace(settings.discovery.portHint, u"#puerto (p. ej., 49282)"_s);
    replace(settings.discovery.multicastDiscovery, u"Detección por Multidifusión"_s);
    // The port may follow a colon (dos puntos) after the group address; otherwise the TCP value
    // applies. This matches the IP[:puerto] hint on the next entry.
    replace(settings.discovery.multicastGroupHelp,
            u"Este grupo de multidifusión se usa para detectar dispositivos y enviar anuncios por UDP. El puerto de "
            u"multidifusión se puede indicar tras dos puntos. Si no, se usa el mismo valor que para TCP."_s);
    replace(settings.discovery.multicastGroupHint, u"IP[:puerto] (p. ej., 224.0.0.192)"_s);
    replace(settings.discovery.networkScan, u"Análisis de Red"_s);
    replace(settings.discovery.invalidIpRange, u"Intervalo de IP no válido"_s);
    replace(settings.discovery.invalidMulticastGroup, u"Grupo multicast no válido"_s);
    replace(settings.discovery.ipRangeHelp,
            u"Si sabes que tus dispositivos reciben siempre direcciones IP de un intervalo concreto, indicarlo puede "
            u"reducir mucho el tiempo de análisis. Si lo dejas en blanco, el análisis abarcará las direcciones "
            u"X.X.X.0-255."_s);
    replace(settings.discovery.ipRangeHint, u"Intervalo de IP (p. ej., 192.168.0.1-99)"_s);

    // The language's own name, in Spanish.
    replace(settings.translation.languageName, u"Español"_s);
    replace(settings.translation.translatedByMachine, u"¡Traducido por GPT-4!"_s);
    // Ends with the path Configuración ⇾ Idioma, which matches general.settings and
    // settings.language above; change all three together.
    replace(settings.translation.improveTranslationHint,
            u"Si puedes mejorar esta traducción, ve a Configuración ⇾ Idioma para revisar el archivo de idioma."_s);
    replace(settings.translation.editTranslation, u"Editar Traducción"_s);
    // A default-constructed, null QString, as in the Greek catalog.
    replace(settings.translation.translationChecked, QString());

    // Laid out with \n: a header, three '- ' bullet lines, a blank line, then an all-caps
    // instruction opening with ¡.
    replace(settings.reset.resetWarning,
            u"ADVERTENCIA:\n- se borrará el historial del portapapeles\n- se eliminarán todos los dispositivos "
            u"emparejados\n- se restablecerá la configuración predeterminada\n\n"
            u"¡REINICIA LA APLICACIÓN PARA APLICAR LOS CAMBIOS!"_s);
    replace(settings.reset.resetSettingsQuestion, u"¿Restablecer la configuración?"_s);
    // One long literal with one <name> token. The colon introduces the action left to the user.
    replace(settings.reset.damagedSettingsMoved, u"No se pudo leer la configuración y se movió a <name>. Este dispositivo empieza con una configuración nueva: vuelve a emparejar tus dispositivos."_s);

    replace(networkLog.networkLogAndInfo, u"Registro de red e información"_s);
    // Differs from the entry above only in capitalization; this one is in title case.
    replace(networkLog.networkLogAndInfoTitle, u"Registro de Red e Información"_s);

    replace(infoPage.systemInfo, u"Información del sistema"_s);
    replace(infoPage.displays, u"Pantallas"_s);
    replace(infoPage.ip, u"IP"_s);
    replace(infoPage.os, u"Sistema operativo"_s);
    replace(infoPage.commandLine, u"Línea de comandos"_s);

    replace(helpPage.help, u"Ayuda"_s);
    // The help text uses ** markers around section titles, \t- bullet lines, and \n ending every
    // line but the last; keep that layout. The tab, button and option names it quotes must match
    // the labels above: Portapapeles, Dispositivos, Historial, Pegar, Copiar, and «Guardar en el
    // historial» from settings.saveToHistory.
    replace(helpPage.helpText,
            u"1. **Instalación**:\n"
            u"\t- Para empezar a usar Quillbay, instálalo en dos o más dispositivos conectados a la misma red local o "
            u"wifi.\n"
            u"\t- Es compatible con muchos dispositivos: PC con Windows, Mac, iPhone, iPad, y teléfonos y tabletas "
            u"Android.\n"
            u"2. **Emparejar dispositivos**:\n"
            u"\t- En la pestaña Portapapeles, los dispositivos sin emparejar llevan un asterisco (*). Toca un "
            u"dispositivo para enviarle una solicitud de emparejamiento.\n"
            u"\t- Cuando se apruebe la solicitud en el otro dispositivo, podrás copiar y pegar fácilmente el "
            u"contenido del portapapeles entre los dispositivos.\n"
            u"\t- Gestiona los dispositivos emparejados en la pestaña Dispositivos: reordénalos, edítalos o "
            u"elimínalos según necesites.\n"
            u"\t- ¡Empareja solo dispositivos que sean tuyos y de confianza!\n"
            u"3. **Copiar y pegar**:\n"
            u"\t- El contenido del portapapeles de tu dispositivo se muestra en la parte superior de la pestaña "
            u"Portapapeles.\n"
            u"\t- Puedes editar el texto o las imágenes que haya en el portapapeles. En dispositivos móviles, también "
            u"puedes pegar fotos directamente desde la cámara integrada o seleccionar imágenes de la galería.\n"
            u"\t- Para enviar el contenido de tu portapapeles a un dispositivo remoto, toca el botón Pegar de ese "
            u"dispositivo.\n"
            u"\t- Para copiar el contenido del portapapeles de un dispositivo remoto, usa el botón Copiar.\n"
            u"\t- Al transferir un archivo grande, el botón Copiar o Pegar muestra el progreso en porcentaje. Haz clic "
            u"de nuevo en el botón para cancelar la transferencia.\n"
            u"\t- Si la opción «Guardar en el historial» está activada, tus operaciones de copiar y pegar aparecerán "
            u"en la pestaña Historial. Así podrás recuperar rápidamente el contenido del portapapeles cuando lo "
            u"necesites.\n"
            u"4. **Privacidad y seguridad**:\n"
            u"\t- Los textos, imágenes, archivos y comandos se transfieren de forma segura entre tus dispositivos a "
            u"través de la red local o wifi, con cifrado estándar del sector.\n"
            u"\t- Los datos se guardan solo en tus dispositivos; nunca se suben a servidores ni bases de datos "
            u"externos."_s);

    replace(aboutPage.about, u"Acerca de"_s);
    replace(aboutPage.version, u"Versión: <version>"_s);
    replace(aboutPage.appDescription,
            u"Quillbay te permite copiar y pegar fácilmente texto, imágenes y archivos entre varios dispositivos."_s);
    replace(aboutPage.supportedPlatforms, u"Plataformas compatibles: Android, iOS, Mac y Windows."_s);
    replace(aboutPage.appStoreNote,
            u"¡La aplicación se puede descargar en el App Store para tu Mac, iPhone y iPad!"_s);
    replace(aboutPage.visitWebsite, u"Visitar el sitio web"_s);

    replace(legal.privacyPolicy, u"Política de Privacidad"_s);
    replace(legal.termsOfUse, u"Condiciones de Uso"_s);
    replace(legal.licenses, u"Licencias"_s);
    replace(legal.permissions, u"Permisos:"_s);

    replace(serverError.serverFailure, u"Fallo del Servidor"_s);
    // The quoted «Reiniciar Servidor» is the same text as restartServerLabel on the next entry;
    // keep both identical.
    replace(serverError.serverFailureHint,
            u"Los demás dispositivos no podrán conectarse. Haz clic en «Reiniciar Servidor» para solucionarlo."_s);
    replace(serverError.restartServerLabel, u"Reiniciar Servidor"_s);
    // The <port> token sits in the opening clause, so the number comes before the explanation and
    // the request to pick another port.
    replace(serverError.portTaken,
            u"Otro programa usa el puerto <port>, así que los demás dispositivos no pueden conectarse. Elige otro puerto."_s);

    replace(crop.cropSquare, u"Cuadrado"_s);
    replace(crop.cropOriginal, u"Original"_s);
    replace(crop.cropFree, u"Libre"_s);
    // crop.reset uses Restablecer, the same verb as the reset-settings question.
    replace(crop.reset, u"Restablecer"_s);

    replace(imageTransform.flipVertically, u"Voltear Verticalmente"_s);
    replace(imageTransform.flipHorizontally, u"Voltear Horizontalmente"_s);

    replace(tray.showApp, u"Mostrar Quillbay"_s);
    // Salir is the label for quitting the application from the tray menu.
    replace(tray.quit, u"Salir"_s);
  }
};

}  // namespace

// Factory that hides the concrete type. It moves the resolver into the constructor and returns a
// std::unique_ptr<TextCatalog>, which the caller owns.
std::unique_ptr<TextCatalog> makeTextCatalogEs(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogEs>(std::move(cardinalResolver));
}

}  // namespace qb
