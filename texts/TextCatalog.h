#pragma once

// The typed text catalog. The English root holds every text; each further language is a
// subclass that replaces the texts it translates (texts/languages/). Code reads texts as typed
// members of the current catalog, for example `t.settings.language` or `t.pairing.pairedWith(name)`.
// A text is declared here alone: the list of entries that the language files are written from is
// read from these declarations at build time (texts/tools/catalog_entries.py).

#include "texts/AppLocale.h"
#include "texts/TextValues.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <unordered_set>
#include <utility>

namespace qb {

using TextWithText = TextWith<QString>;
using TextWithTwoTexts = TextWith<QString, QString>;
using TextWithNumber = TextWith<long long>;
using TextWithTextAndNumber = TextWith<QString, long long>;
using TextWithTwoNumbers = TextWith<long long, long long>;

// The base of every section: sections reach their catalog's metadata through it.
class TranslationSection {
 public:
  explicit TranslationSection(const TextsMeta& meta) : meta_(&meta) {}
  TranslationSection(const TranslationSection&) = delete;
  TranslationSection& operator=(const TranslationSection&) = delete;
  const TextsMeta& meta() const { return *meta_; }

 protected:
  const TextsMeta* meta_;
};

#define QB_TEXT(s) QStringLiteral(s)

// Shared labels.
struct GeneralTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString emptyLabel = QB_TEXT("Empty");
  QString history = QB_TEXT("History");
  QString options = QB_TEXT("Options");
  QString clipboard = QB_TEXT("Clipboard");
  QString all = QB_TEXT("All");
  QString settings = QB_TEXT("Settings");
  QString error = QB_TEXT("Error");
  QString empty = QB_TEXT("Empty");
  QString devices = QB_TEXT("Devices");
  QString menu = QB_TEXT("Menu");
};

// Shared buttons.
struct ActionTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString delete_ = QB_TEXT("Delete");  // key "delete"
  QString selectAll = QB_TEXT("Select all");
  QString pasteAction = QB_TEXT("Paste");
  QString share = QB_TEXT("Share");
  QString add = QB_TEXT("Add");
  QString ok = QB_TEXT("OK");
  QString clear = QB_TEXT("Clear");
  QString refresh = QB_TEXT("Refresh");
  QString filter = QB_TEXT("Filter");
  QString cancel = QB_TEXT("Cancel");
  QString submit = QB_TEXT("Submit");
  QString close = QB_TEXT("Close");
  QString done = QB_TEXT("Done");
  QString paste = QB_TEXT("Paste");
  QString copy = QB_TEXT("Copy");
};

// Shared confirmation texts.
struct DialogTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString actionCannotBeUndone = QB_TEXT("This action cannot be undone.");
  TextWithText deleteQuestion{QB_TEXT("Delete <name>?"), {"name"}};
};

// The clipboard tab.
struct ClipboardTabTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString emptyClipboard = QB_TEXT("Empty clipboard");
  QString filesNotSupported = QB_TEXT("Copy/paste for files is not supported yet");
  PluralText filesNotSupportedCount{
      meta_, {.one = QB_TEXT("1 file (not supported yet)"), .other = QB_TEXT("<n> files (not supported yet)")}};
  QString clipboardIsEmpty = QB_TEXT("Clipboard is empty");
  QString image = QB_TEXT("Image");
  QString text = QB_TEXT("Text");
  QString showLess = QB_TEXT("Show Less");
  QString showMore = QB_TEXT("Show More");
  QString copiedNotice = QB_TEXT("Copied to clipboard");
  QString clipboardCleared = QB_TEXT("Clipboard cleared");
  // The button that shows or hides content a password manager marked secret.
  QString showSecret = QB_TEXT("Show");
  QString hideSecret = QB_TEXT("Hide");
  QString imageUnreadable = QB_TEXT("The image cannot be read, so it is not on the clipboard");
  QString imageTooLarge = QB_TEXT("The image is too large for the clipboard");
};

// Editing the clipboard's text.
struct ClipboardEditTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString addUrl = QB_TEXT("Add URL");
  QString enterTextOrUrlToCopy = QB_TEXT("Enter text or URL to copy");
  QString enterOrEditTextOrUrl = QB_TEXT("Enter/edit text or URL");
  QString clipboardOptions = QB_TEXT("Clipboard Options");
  QString copyToClipboard = QB_TEXT("Copy to clipboard");
};

// Picking an image.
struct ImagePickTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString selectImageFromGallery = QB_TEXT("Select image from Gallery");
  QString photo = QB_TEXT("Photo");
  QString takePhoto = QB_TEXT("Take photo using built-in camera");
};

// The device list and its cards.
struct DeviceListTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  TextWithText deviceOffline{QB_TEXT("<device> is offline"), {"device"}};
  QString needHelp = QB_TEXT("Need help?");
  QString startUsingApp = QB_TEXT("Start using Quillbay!");
  QString runAppOnAnotherDevice = QB_TEXT("Run the app on another device\nand click the \"+\" button");
  QString deviceNotListedHint = QB_TEXT(
      "If your device is not listed, make sure it is connected to the same local network or Wi-Fi, app is running "
      "and firewall is configured correctly.");
  QString failedToConnect = QB_TEXT("Failed to connect");
};

// Editing a device.
struct DeviceEditTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString deviceName = QB_TEXT("Device name");
  // In the order of DeviceType: android, ios, mac, windows, linux, unknown, thisDevice.
  QStringList deviceTypes = {QB_TEXT("Android"), QB_TEXT("iOS"),     QB_TEXT("Mac"),        QB_TEXT("Windows"),
                             QB_TEXT("Linux"),   QB_TEXT("Unknown"), QB_TEXT("This Device")};
  QString editName = QB_TEXT("Edit name");
  QString hideFromList = QB_TEXT("Hide from list");
};

// The add-device and IP-lookup dialogs.
struct AddDeviceTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString deviceAddressHint = QB_TEXT("IP[:port] (e.g. 192.168.0.1)");
  TextWithNumber portOptional{QB_TEXT("Port is optional, default is <port>."), {"port"}};
  QString lookupIpAddress = QB_TEXT("Lookup IP Address");
  QString noUnpairedDevices = QB_TEXT("No unpaired devices");
  QString addDevice = QB_TEXT("Add Device");
};

// Sending a pairing request and its outcome.
struct PairingTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  TextWithText pairedWith{QB_TEXT("Paired with <device>"), {"device"}};
  TextWithText pairingRequestSent{QB_TEXT("Pairing request sent to <device>"), {"device"}};
  TextWithText waitingForApproval{QB_TEXT("Waiting for user to approve your pairing request on <device>"), {"device"}};
  TextWithText pairingDeclined{QB_TEXT("<device>: Pairing request declined"), {"device"}};
  // A device's card while its answer is awaited, and the answer it gave.
  QString awaitingApproval = QB_TEXT("Waiting for approval…");
  QString approved = QB_TEXT("Pairing approved");
  QString declined = QB_TEXT("Pairing declined");
  QString noAnswer = QB_TEXT("No answer");
  TextWithText pairingNoAnswer{QB_TEXT("<device>: No answer to the pairing request"), {"device"}};
  TextWithTextAndNumber pairingFailedWithError{QB_TEXT("<device>: Pairing failed with error #<code>"),
                                               {"device", "code"}};
  TextWithText pairingFailedInvalidResponse{QB_TEXT("<device>: Pairing failed (invalid response)"), {"device"}};
  TextWithText pairWithQuestion{QB_TEXT("Pair with <device>?"), {"device"}};
  QString pairingRequestNote = QB_TEXT(
      "As soon as your pairing request is approved, you will be able to copy and paste clipboard data between "
      "devices.");
  QString sendPairingRequest = QB_TEXT("Send Pairing Request");
};

// The pairing-request page.
struct PairingRequestTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString decline = QB_TEXT("Decline");
  QString approve = QB_TEXT("Approve");
  QString pairWithThisDevice = QB_TEXT("Pair with this device?");
};

// Outcomes of copy and paste between devices.
struct TransferTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  TextWithText pastedToClipboard{QB_TEXT("<device>: Pasted to clipboard"), {"device"}};
  TextWithText copiedToClipboard{QB_TEXT("<device>: Copied to clipboard"), {"device"}};
  TextWithText copiedFromClipboard{QB_TEXT("<device>: Copied to clipboard"), {"device"}};
  TextWithText devicesNotPaired{QB_TEXT("<device>: Unpaired devices"), {"device"}};
  TextWithText peerBusy{QB_TEXT("<device>: Busy with another request"), {"device"}};
  TextWithText busyWithAnotherRequest{QB_TEXT("<device>: Busy with another request"), {"device"}};
  TextWithText noPastePermission{QB_TEXT("<device>: No paste permission"), {"device"}};
  TextWithText noCopyPermission{QB_TEXT("<device>: No copy permission"), {"device"}};
  TextWithText peerClipboardEmpty{QB_TEXT("<device>: Clipboard is empty"), {"device"}};
  TextWithTwoTexts pasteFailed{QB_TEXT("Paste to <device>: <error>"), {"device", "error"}};
  TextWithTwoTexts copyFailed{QB_TEXT("Copy to <device>: <error>"), {"device", "error"}};
  TextWithText receivedImageUnreadable{
      QB_TEXT("<device>: The image received cannot be read, so it is not on the clipboard"), {"device"}};
  TextWithText receivedImageTooLarge{QB_TEXT("<device>: The image received is too large for the clipboard"),
                                     {"device"}};
};

// Cancelling a transfer.
struct TransferCancelTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  TextWithText copyCanceled{QB_TEXT("<device>: Copy canceled"), {"device"}};
  QString cancelCopyQuestion = QB_TEXT("Cancel copy?");
  QString cancelPasteQuestion = QB_TEXT("Cancel paste?");
  TextWithText pasteCanceled{QB_TEXT("<device>: Paste canceled"), {"device"}};
};

// The history page.
struct HistoryTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString historyPlaceholder = QB_TEXT("Clipboard history will appear here");
  TextWithTwoNumbers selectedCount{QB_TEXT("<selected> of <total> selected"), {"selected", "total"}};
  PluralText deletedPermanently{
      meta_, {.one = QB_TEXT("Deleted permanently"), .other = QB_TEXT("(<n>) Deleted permanently")}};
  TextWithText clearHistoryForQuestion{QB_TEXT("Clear history for <name>?"), {"name"}};
  QString clearHistoryQuestion = QB_TEXT("Clear history?");
  QString historyCleared = QB_TEXT("History cleared");
  TextWithText historyClearedFor{QB_TEXT("History cleared for <name>"), {"name"}};
  // Sharing found neither a file manager nor a way to open the folder.
  QString shareUnavailable = QB_TEXT("Could not open a folder to show the file");
  QString deleteSelectedQuestion = QB_TEXT("Delete selected?");
};

// Settings: the theme dialog and colour choices.
struct SettingsThemeTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString themeDark = QB_TEXT("Dark");
  QString themeLight = QB_TEXT("Light");
  QString systemDefault = QB_TEXT("System");
  QString system = QB_TEXT("System");
  QString custom = QB_TEXT("Custom");
  QString colorDynamic = QB_TEXT("Dynamic");
};

// Settings: the port and discovery dialog.
struct SettingsDiscoveryTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString portAndDiscovery = QB_TEXT("Port & Discovery");
  QString port = QB_TEXT("Port");
  QString portHelp = QB_TEXT(
      "This port is used to receive incoming requests via TCP. It must be the same for all Quillbay instances on "
      "your local network. The traffic is end-to-end encrypted.");
  QString portHint = QB_TEXT("#port (e.g. 49282)");
  QString multicastDiscovery = QB_TEXT("Multicast Discovery");
  QString multicastGroupHelp = QB_TEXT(
      "This multicast group is used for device discovery and announcements via UDP. The multicast port can be "
      "specified after a colon. If not, it defaults to the same value used for TCP.");
  QString multicastGroupHint = QB_TEXT("IP[:port] (e.g. 224.0.0.192)");
  QString networkScan = QB_TEXT("Network Scan");
  QString invalidIpRange = QB_TEXT("Invalid IP range");
  QString invalidMulticastGroup = QB_TEXT("Invalid multicast group");
  QString ipRangeHelp = QB_TEXT(
      "If you know that your devices consistently receive IP addresses within a specific range, specifying this "
      "range can significantly reduce scanning time. Otherwise, if left blank, the scanning process will cover "
      "X.X.X.0-255 addresses.");
  QString ipRangeHint = QB_TEXT("IP range (e.g. 192.168.0.1-99)");
};

// Settings: the language and its translation.
struct SettingsTranslationTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString languageName = QB_TEXT("English");
  QString translatedByMachine = QB_TEXT("Translated by GPT-4!");
  QString improveTranslationHint = QB_TEXT(
      "If you can improve this translation, please go to Settings ⇾ Language to revise the language file.");
  QString editTranslation = QB_TEXT("Edit Translation");
  // The human-translation marker: empty where the texts are machine-translated.
  QString translationChecked = QB_TEXT("Yes");
};

// Settings: resetting the settings.
struct SettingsResetTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString resetWarning = QB_TEXT(
      "WARNING:\n- clipboard history will be cleared\n- all paired devices will be removed\n- settings will be reset "
      "to defaults\n\nRESTART APP TO TAKE EFFECT!");
  QString resetSettingsQuestion = QB_TEXT("Reset settings?");
  // Told once after a start that found the settings file unreadable; <name> is the moved copy.
  TextWithText damagedSettingsMoved{
      QB_TEXT("The settings could not be read and were moved to <name>. This device starts with new settings: "
              "pair your devices again."),
      {"name"}};
  QString resetSettings = QB_TEXT("Reset");  // English: the text of crop.reset
};

// The settings page, with the texts of its dialogs in nested sections.
struct SettingsTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString application = QB_TEXT("Application");
  QString network = QB_TEXT("Network");
  QString advanced = QB_TEXT("Advanced");
  QString colorsAndUi = QB_TEXT("Colors & UI");
  QString language = QB_TEXT("Language");
  QString theme = QB_TEXT("Theme");
  QString primaryColor = QB_TEXT("Primary color");
  QString navigationBar = QB_TEXT("Navigation Bar");
  QString saveToHistory = QB_TEXT("Save to history");
  QString numberOfSavedItems = QB_TEXT("Number of saved items");
  QString clearNow = QB_TEXT("Clear now");
  QString preserveTextFormatting = QB_TEXT("Preserve text formatting");
  QString keepRunningInBackground = QB_TEXT("Keep running in background");
  QString autostartOnSystemStartup = QB_TEXT("Autostart on system startup");
  QString hideUnpairedDevices = QB_TEXT("Hide unpaired devices");
  QString blockPairingRequests = QB_TEXT("Block pairing requests");
  QString serverRestarted = QB_TEXT("Server restarted");
  QString updateFirewallRulesLabel = QB_TEXT("Update Firewall Rules");

  SettingsThemeTexts themes{*meta_};
  SettingsDiscoveryTexts discovery{*meta_};
  SettingsTranslationTexts translation{*meta_};
  SettingsResetTexts reset{*meta_};
};

// The network log page.
struct NetworkLogTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString networkLogAndInfo = QB_TEXT("Network log & info");
  QString networkLogAndInfoTitle = QB_TEXT("Network Log & Info");
  QString copyLog = QB_TEXT("Copy");    // English: the text of actions.copy
  QString clearLog = QB_TEXT("Clear");  // English: the text of actions.clear
};

// The information tab of the network log page.
struct InfoPageTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString systemInfo = QB_TEXT("System info");
  QString displays = QB_TEXT("Displays");
  QString ip = QB_TEXT("IP");
  QString os = QB_TEXT("OS");
  QString commandLine = QB_TEXT("Command line");
  QString copyInfo = QB_TEXT("Copy");  // English: the text of actions.copy
};

// The help page.
struct HelpPageTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString help = QB_TEXT("Help");
  // Markdown.
  QString helpText = QB_TEXT(
      "1. **Installation**:\n"
      "\t- To start using Quillbay, install it on two or more devices connected to the same local network or Wi-Fi.\n"
      "\t- A variety of devices are supported: Windows PCs, Macs, iPhones, iPads, Android phones and tablets.\n"
      "2. **Pairing Devices**:\n"
      "\t- On the Clipboard tab, unpaired devices are marked with an asterisk (*). Tap a device to send a pairing "
      "request.\n"
      "\t- Once the request is approved on the other device, you can easily copy and paste clipboard data between "
      "devices.\n"
      "\t- Manage paired devices on the Devices tab—reorder, edit, or delete them as needed.\n"
      "\t- Remember to pair only devices you own and trust!\n"
      "3. **Copying & Pasting**:\n"
      "\t- The content of your device’s clipboard is displayed at the top of the Clipboard tab.\n"
      "\t- You can edit text or images currently in the clipboard. On mobile devices, you can also paste photos "
      "directly from the built-in camera or select images from the Gallery.\n"
      "\t- To send your clipboard content to a remote device, tap the Paste button of that device.\n"
      "\t- To copy the content of a remote device’s clipboard, use the Copy button.\n"
      "\t- If a large file is transferred, you will see a progress indicator with the percentage of completion on "
      "the Copy or Paste button. Click the button again to cancel the transfer.\n"
      "\t- If the “Save to history” option is enabled, your copy and paste operations will appear in the History "
      "tab. This allows you to quickly restore clipboard data when needed.\n"
      "4. **Privacy & Security**:\n"
      "\t- Text, images, files, and commands are securely transferred between your devices over the local network "
      "or Wi-Fi using industry-standard encryption.\n"
      "\t- Data is stored exclusively on your devices—never uploaded to external servers or databases.");
};

// The about page.
struct AboutPageTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString about = QB_TEXT("About");
  TextWithText version{QB_TEXT("Version: <version>"), {"version"}};
  QString appDescription =
      QB_TEXT("Quillbay allows you to easily copy and paste text, images, and files across multiple devices.");
  QString supportedPlatforms = QB_TEXT("Supported platforms: Android, iOS, Mac and Windows.");
  QString appStoreNote = QB_TEXT("The app is available for download in the App Store for your Mac, iPhone and iPad!");
  QString visitWebsite = QB_TEXT("Visit the website");
};

// Licences and policies.
struct LegalTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString privacyPolicy = QB_TEXT("Privacy Policy");
  QString termsOfUse = QB_TEXT("Terms of Use");
  QString licenses = QB_TEXT("Licenses");
  QString permissions = QB_TEXT("Permissions:");
};

// The server-failure card.
struct ServerErrorTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString serverFailure = QB_TEXT("Server Failure");
  QString serverFailureHint =
      QB_TEXT("Other devices will not be able to connect. Click \"Restart Server\" to fix it.");
  QString restartServerLabel = QB_TEXT("Restart Server");
  // The server could not start because another program holds its port.
  TextWithNumber portTaken{
      QB_TEXT("Port <port> is used by another program, so other devices cannot connect. Choose another port."),
      {"port"}};
};

// The image cropper's aspect choices.
struct CropTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString cropSquare = QB_TEXT("Square");
  QString cropOriginal = QB_TEXT("Original");
  QString cropFree = QB_TEXT("Free");
  QString reset = QB_TEXT("Reset");
};

// The image cropper's transformations.
struct ImageTransformTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString flipVertically = QB_TEXT("Flip Vertically");
  QString flipHorizontally = QB_TEXT("Flip Horizontally");
};

// Camera access: English in every language (a language cannot replace these).
struct CameraTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  const QString cameraAccessTitle = QB_TEXT("Camera Access");
  const QString cameraAccessMessage =
      QB_TEXT("Grant camera permission to allow Quillbay to take photos with the built-in camera.");
  const QString openSettings = QB_TEXT("Open Settings");
};

// The tray menu.
struct TrayTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString showApp = QB_TEXT("Show Quillbay");
  QString quit = QB_TEXT("Quit");
};

#undef QB_TEXT

// The English root. Language catalogs derive from it and assign their texts in their
// constructor; a text they leave alone stays English. A catalog never changes after it is built.
class TextCatalog {
 public:
  TextCatalog() : TextCatalog(AppLocale::en, std::nullopt) {}
  virtual ~TextCatalog() = default;
  TextCatalog(const TextCatalog&) = delete;
  TextCatalog& operator=(const TextCatalog&) = delete;

  const TextsMeta& meta() const { return meta_; }
  AppLocale locale() const { return meta_.locale; }

  // Whether this catalog gives its own text for `text`, one of its members (the English root: never).
  bool replaces(const void* text) const { return replaced_.contains(text); }

 protected:
  TextCatalog(AppLocale locale, std::optional<PluralResolver> cardinalResolver)
      : meta_{locale, std::move(cardinalResolver)} {}

  // A language's own text for one of its members; the language files and the tests see which
  // texts a language replaces.
  template <class Text, class Value>
  void replace(Text& text, Value&& value) {
    text = std::forward<Value>(value);
    replaced_.insert(&text);
  }
  void markReplaced(const void* text) { replaced_.insert(text); }

 private:
  TextsMeta meta_;  // before the sections, which point at it
  std::unordered_set<const void*> replaced_;

 public:
  GeneralTexts general{meta_};
  ActionTexts actions{meta_};
  DialogTexts dialogs{meta_};
  ClipboardTabTexts clipboardTab{meta_};
  ClipboardEditTexts clipboardEdit{meta_};
  ImagePickTexts imagePick{meta_};
  DeviceListTexts deviceList{meta_};
  DeviceEditTexts deviceEdit{meta_};
  AddDeviceTexts addDeviceDialog{meta_};
  PairingTexts pairing{meta_};
  PairingRequestTexts pairingRequest{meta_};
  TransferTexts transfer{meta_};
  TransferCancelTexts transferCancel{meta_};
  HistoryTexts history{meta_};
  SettingsTexts settings{meta_};
  NetworkLogTexts networkLog{meta_};
  InfoPageTexts infoPage{meta_};
  HelpPageTexts helpPage{meta_};
  AboutPageTexts aboutPage{meta_};
  LegalTexts legal{meta_};
  ServerErrorTexts serverError{meta_};
  CropTexts crop{meta_};
  ImageTransformTexts imageTransform{meta_};
  const CameraTexts camera{meta_};
  TrayTexts tray{meta_};

  // The product name, the same in every language.
  const QString appName = QStringLiteral("Quillbay");
};

// The product name for code that has no catalog at hand (the certificate's common name).
QString appName();

}  // namespace qb
