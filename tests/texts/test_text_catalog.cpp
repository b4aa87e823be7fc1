/*
 * Qt Test cases for the text catalog. They check texts with values filled in, a language that
 * reorders its places, plural choice for English and for other languages, texts of several lines,
 * the list of catalog entries, each built language, and where language files are found on disk.
 * Each data-driven pair works the same way: a `_data` slot adds rows and the matching slot fetches
 * one row at a time, so every row passes or fails on its own. `PluralTestCatalog` puts chosen
 * forms on a single plural key, so the category rule can be checked apart from any real
 * translation. The file-location tests build folder layouts in a temporary directory.
 */
#include "texts/CatalogEntries.h"
#include "texts/LanguageFiles.h"
#include "texts/PluralRules.h"
#include "texts/TextCatalog.h"
#include "texts/languages/Languages.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace qb;

namespace {

// A language that gives its own plural forms, as a translation would.
class PluralTestCatalog final : public LanguageCatalog {
 public:
  // Hands the locale and the optional resolver to `LanguageCatalog`, then replaces only the forms
  // of `clipboardTab.filesNotSupportedCount`; every other text keeps what the base gives.
  PluralTestCatalog(AppLocale locale, std::optional<PluralResolver> resolver, PluralForms forms)
      : LanguageCatalog(locale, std::move(resolver)) {
    clipboardTab.filesNotSupportedCount = std::move(forms);
  }
};

// There is no `many` form here, so the rows for 5 and 11 expect the `other` text "файлов".
const PluralForms kRussianForms{.one = QStringLiteral("<n> файл"), .few = QStringLiteral("<n> файла"),
                                .other = QStringLiteral("<n> файлов")};
// Only `one` and `other`, so a count in any other category, such as Polish 5 or Ukrainian 3, must
// fall back to `other`.
const PluralForms kOneOtherForms{.one = QStringLiteral("<n> one"), .other = QStringLiteral("<n> other")};
// The `zero` form has no `<n>`, so when it is chosen the count does not appear at all ("none").
const PluralForms kZeroOneOtherForms{.zero = QStringLiteral("none"), .one = QStringLiteral("<n> one"),
                                     .other = QStringLiteral("<n> other")};

}  // namespace

// Without these declarations `QTest::addColumn` and `QFETCH` cannot carry `AppLocale` and
// `PluralForms` through `QVariant`.
Q_DECLARE_METATYPE(qb::AppLocale)
Q_DECLARE_METATYPE(qb::PluralForms)

class TextCatalogTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row works out its actual text here with the English catalog, and `textsWithValues` only
  // compares the two strings.
  void textsWithValues_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const TextCatalog t;
    QTest::newRow("device and code") << t.pairing.pairingFailedWithError(QStringLiteral("Laptop"), 409)
                                     << QStringLiteral("Laptop: Pairing failed with error #409");
    QTest::newRow("two counts") << t.history.selectedCount(3, 10) << QStringLiteral("3 of 10 selected");
    QTest::newRow("port without separators")
        << t.addDeviceDialog.portOptional(49282) << QStringLiteral("Port is optional, default is 49282.");
    QTest::newRow("device and error") << t.transfer.pasteFailed(QStringLiteral("PC"), QStringLiteral("timeout"))
                                      << QStringLiteral("Paste to PC: timeout");
    // Values are filled in one pass: the device value "<error>" is not replaced again by the error
    // value, and "<device>" is left as it is.
    QTest::newRow("value holding a place name is not filled again")
        << t.transfer.copyFailed(QStringLiteral("<error>"), QStringLiteral("<device>"))
        << QStringLiteral("Copy to <error>: <device>");
    // An empty value leaves the text around its place, so the result starts with a space.
    QTest::newRow("empty value") << t.deviceList.deviceOffline(QString()) << QStringLiteral(" is offline");
    QTest::newRow("name") << t.dialogs.deleteQuestion(QStringLiteral("A <b>"))
                          << QStringLiteral("Delete A <b>?");
    QTest::newRow("text value") << t.aboutPage.version(QStringLiteral("1.0.0+3"))
                                << QStringLiteral("Version: 1.0.0+3");
    // A negative code is written with its minus sign, giving "#-1".
    QTest::newRow("negative code") << t.pairing.pairingFailedWithError(QStringLiteral("X"), -1)
                                   << QStringLiteral("X: Pairing failed with error #-1");
  }
  void textsWithValues() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
  }

  // Places are filled by name, not by position. The Korean text puts `<total>` first, so
  // `selectedCount(3, 10)` gives "10 중 3개 선택됨".
  void languageKeepsPlacesWhenReordering() {
    struct Reordered final : LanguageCatalog {
      Reordered() : LanguageCatalog(AppLocale::ko, std::nullopt) {
        // Assigning a string replaces the English template for this catalog only.
        history.selectedCount = QStringLiteral("<total> 중 <selected>개 선택됨");
      }
    } t;
    QCOMPARE(t.history.selectedCount(3, 10), QStringLiteral("10 중 3개 선택됨"));
  }

  // In English only 1 takes the singular. The singular of `deletedPermanently` has no count, while
  // the other counts (0, 2, 12, 21) get an "(n)" prefix.
  void englishPlurals_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("files");
    QTest::newRow("0") << 0 << "(0) Deleted permanently" << "0 files (not supported yet)";
    QTest::newRow("1") << 1 << "Deleted permanently" << "1 file (not supported yet)";
    QTest::newRow("2") << 2 << "(2) Deleted permanently" << "2 files (not supported yet)";
    QTest::newRow("12") << 12 << "(12) Deleted permanently" << "12 files (not supported yet)";
    QTest::newRow("21") << 21 << "(21) Deleted permanently" << "21 files (not supported yet)";
  }
  void englishPlurals() {
    QFETCH(int, n);
    QFETCH(QString, deleted);
    QFETCH(QString, files);
    const TextCatalog t;
    QCOMPARE(t.history.deletedPermanently(n), deleted);
    QCOMPARE(t.clipboardTab.filesNotSupportedCount(n), files);
  }

  // A language's own forms follow CLDR; a category the language gives no form for takes "other".
  void languagePluralForms_data() {
    // Rows cover each CLDR category that a form set lacks, so each fallback to `other` is checked.
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<PluralForms>("forms");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ru 1") << AppLocale::ru << kRussianForms << 1 << "1 файл";
    QTest::newRow("ru 3 few") << AppLocale::ru << kRussianForms << 3 << "3 файла";
    QTest::newRow("ru 5") << AppLocale::ru << kRussianForms << 5 << "5 файлов";
    QTest::newRow("ru 11") << AppLocale::ru << kRussianForms << 11 << "11 файлов";
    QTest::newRow("ru 21 one") << AppLocale::ru << kRussianForms << 21 << "21 файл";
    QTest::newRow("ru 22 few") << AppLocale::ru << kRussianForms << 22 << "22 файла";
    QTest::newRow("uk 3 without few form") << AppLocale::uk << kOneOtherForms << 3 << "3 other";
    QTest::newRow("cs 1") << AppLocale::cs << kOneOtherForms << 1 << "1 one";
    QTest::newRow("cs 3") << AppLocale::cs << kOneOtherForms << 3 << "3 other";
    QTest::newRow("fr 1") << AppLocale::fr << kOneOtherForms << 1 << "1 one";
    // In French 0 is in the `one` category, unlike in English.
    QTest::newRow("fr 0 is one") << AppLocale::fr << kOneOtherForms << 0 << "0 one";
    QTest::newRow("fr 3") << AppLocale::fr << kOneOtherForms << 3 << "3 other";
    QTest::newRow("pl 5 many falls back") << AppLocale::pl << kOneOtherForms << 5 << "5 other";
    QTest::newRow("ar 0 zero form") << AppLocale::ar << kZeroOneOtherForms << 0 << "none";
    QTest::newRow("ar 2 two falls back") << AppLocale::ar << kZeroOneOtherForms << 2 << "2 other";
    QTest::newRow("ja has only other") << AppLocale::ja << kOneOtherForms << 1 << "1 other";
    QTest::newRow("zh-Hant has only other") << AppLocale::zhHant << kOneOtherForms << 1 << "1 other";
    // German 0 is `other`, so the `zero` form is used only when the set provides it, as the next
    // row shows.
    QTest::newRow("de 0 without zero form") << AppLocale::de << kOneOtherForms << 0 << "0 other";
    QTest::newRow("de 0 with zero form") << AppLocale::de << kZeroOneOtherForms << 0 << "none";
    QTest::newRow("de 1") << AppLocale::de << kOneOtherForms << 1 << "1 one";
    // With neither a matching form nor an `other` form, the result is the bare count "5".
    QTest::newRow("no form at all gives the count")
        << AppLocale::ru << PluralForms{.one = QStringLiteral("<n> файл")} << 5 << "5";
  }
  void languagePluralForms() {
    QFETCH(AppLocale, locale);
    QFETCH(PluralForms, forms);
    QFETCH(int, n);
    QFETCH(QString, expected);
    // The same with the resolver that start-up installs and with the catalog's built-in rule.
    const PluralTestCatalog installed(locale, cldrPluralResolver(locale), forms);
    const PluralTestCatalog builtIn(locale, std::nullopt, forms);
    QCOMPARE(installed.clipboardTab.filesNotSupportedCount(n), expected);
    QCOMPARE(builtIn.clipboardTab.filesNotSupportedCount(n), expected);
  }

  // English forms that a language has not replaced keep the English rule: a French 0 or a
  // Russian 21 must not read "1 file".
  void inheritedEnglishFormsKeepEnglishRule_data() {
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fr 0") << AppLocale::fr << 0 << "0 files (not supported yet)";
    QTest::newRow("ru 21") << AppLocale::ru << 21 << "21 files (not supported yet)";
    QTest::newRow("ru 3") << AppLocale::ru << 3 << "3 files (not supported yet)";
    QTest::newRow("cs 1") << AppLocale::cs << 1 << "1 file (not supported yet)";
  }
  // `Untranslated` sets no forms of its own, so it keeps the English forms while carrying that
  // locale's CLDR resolver; the English rule must still pick the form, so French 0 reads "0
  // files".
  void inheritedEnglishFormsKeepEnglishRule() {
    QFETCH(AppLocale, locale);
    QFETCH(int, n);
    QFETCH(QString, expected);
    struct Untranslated final : LanguageCatalog {
      explicit Untranslated(AppLocale l) : LanguageCatalog(l, cldrPluralResolver(l)) {}
    } catalog(locale);
    QCOMPARE(catalog.clipboardTab.filesNotSupportedCount(n), expected);
  }

  void severalLineTexts() {
    const TextCatalog t;
    QCOMPARE(t.deviceList.runAppOnAnotherDevice,
             QStringLiteral("Run the app on another device\nand click the \"+\" button"));
    // Splitting on newlines keeps the blank line before the final line as an empty entry.
    const QStringList warning = t.settings.reset.resetWarning.split(u'\n');
    QCOMPARE(warning, (QStringList{"WARNING:", "- clipboard history will be cleared",
                                   "- all paired devices will be removed", "- settings will be reset to defaults", "",
                                   "RESTART APP TO TAKE EFFECT!"}));
    QCOMPARE(t.serverError.serverFailureHint,
             QStringLiteral("Other devices will not be able to connect. Click \"Restart Server\" to fix it."));

    const QStringList help = t.helpPage.helpText.split(u'\n');
    QCOMPARE(help.size(), 18);
    const QSet<int> headings{0, 3, 8, 15};
    for (int i = 0; i < help.size(); ++i) {
      if (headings.contains(i))
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\. \\*\\*[^*]+\\*\\*:$")).match(help[i]).hasMatch(),
                 qPrintable(help[i]));
      else
        QVERIFY2(help[i].startsWith(QStringLiteral("\t- ")), qPrintable(help[i]));
    }
    // These checks pin the exact typographic characters in the help text: an em dash, a right
    // single quote and curly double quotes.
    QVERIFY(help[6].contains(QStringLiteral("Devices tab\u2014reorder")));
    QVERIFY(help[17].contains(QStringLiteral("devices\u2014never")));
    QVERIFY(help[9].contains(QStringLiteral("device\u2019s clipboard")));
    QVERIFY(help[12].contains(QStringLiteral("device\u2019s clipboard")));
    QVERIFY(help[14].contains(QStringLiteral("\u201cSave to history\u201d")));
    // The help text and the tray entry are built from `appName`, so a change to the name must
    // reach both.
    QVERIFY(help[1].contains(t.appName));
    QCOMPARE(t.tray.showApp, QStringLiteral("Show ") + t.appName);
  }

  void deviceTypesInOrder() {
    const TextCatalog t;
    QCOMPARE(t.deviceEdit.deviceTypes,
             (QStringList{"Android", "iOS", "Mac", "Windows", "Linux", "Unknown", "This Device"}));
  }

  // Every key once, of the right kind: a key missing from the language files shows up here.
  void entriesCoverEveryKey() {
    const TextCatalog t;
    const auto entries = catalogEntries(t);
    QSet<QString> paths, keys;
    QMap<CatalogEntry::Kind, int> kinds;
    for (const CatalogEntry& e : entries) {
      paths.insert(e.path);
      keys.insert(e.path.section(u'.', -1));
      ++kinds[e.kind];
    }
    // 190 entries split into 155 plain texts, 32 texts with values, 2 plurals and 1 list, which
    // adds up to 190.
    QCOMPARE(entries.size(), std::size_t(190));
    QCOMPARE(paths.size(), 190);
    // The key is the last dot-separated part of the path, so two sections cannot reuse a key name.
    QCOMPARE(keys.size(), 190);  // key names are unique across sections
    QCOMPARE(kinds[CatalogEntry::Kind::text], 155);
    QCOMPARE(kinds[CatalogEntry::Kind::values], 32);
    QCOMPARE(kinds[CatalogEntry::Kind::plural], 2);
    QCOMPARE(kinds[CatalogEntry::Kind::list], 1);
    QVERIFY(keys.contains(QStringLiteral("delete")));
  }

  void everyLanguage_data() {
    QTest::addColumn<AppLocale>("locale");
    QTest::addColumn<QString>("ownName");
    // Each name is in that language's own script and is paired by index with `kAppLocales`; the
    // row tag is the locale's tag.
    const char* names[] = {"English",  "العربية",  "Čeština",    "Deutsch", "Ελληνικά", "Español",   "Suomi", "Français",
                           "Indonesian", "Italiano", "日本語",     "한국어",  "Nederlands", "Polski",  "Português", "Română",
                           "Русский",  "Svenska",  "Türkçe",     "Українська", "简体中文", "繁體中文"};
    for (std::size_t i = 0; i < kAppLocales.size(); ++i)
      QTest::newRow(qPrintable(localeTag(kAppLocales[i]))) << kAppLocales[i] << QString::fromUtf8(names[i]);
  }
  void everyLanguage() {
    QFETCH(AppLocale, locale);
    QFETCH(QString, ownName);
    const auto catalog = buildTextCatalog(locale);
    const TextCatalog english;
    QCOMPARE(catalog->locale(), locale);
    QCOMPARE(catalog->settings.translation.languageName, ownName);
    // The app name and the camera texts are the same English strings in every language.
    QCOMPARE(catalog->appName, QStringLiteral("Quillbay"));
    QCOMPARE(catalog->camera.cameraAccessTitle, QStringLiteral("Camera Access"));
    QCOMPARE(catalog->camera.cameraAccessMessage, english.camera.cameraAccessMessage);
    QCOMPARE(catalog->camera.openSettings, QStringLiteral("Open Settings"));
    QCOMPARE(catalog->deviceEdit.deviceTypes.size(), 7);
    // Sections belong to their own catalog.
    QCOMPARE(&catalog->history.meta(), &catalog->meta());
    QVERIFY(&catalog->history != &english.history);
  }

  void languageFileOfChoice() {
    // When no language is chosen, the English file is used.
    QCOMPARE(languageFileAssetPath(std::nullopt), QStringLiteral("assets/i18n/en.json"));
    QCOMPARE(languageFileAssetPath(AppLocale::en), QStringLiteral("assets/i18n/en.json"));
    QCOMPARE(languageFileAssetPath(AppLocale::zhHant), QStringLiteral("assets/i18n/zh-Hant.json"));
    // `builtInLanguageFile` gives an absolute path under the folder of the running program.
    QCOMPARE(builtInLanguageFile(AppLocale::de),
             QCoreApplication::applicationDirPath() + QStringLiteral("/assets/i18n/de.json"));
  }

  // The language files of a build lie beside the program, those of an installation under
  // <prefix>/share/quillbay for a program in <prefix>/bin; only a folder with the English file counts.
  void languageFileRoot_data() {
    QTest::addColumn<QStringList>("files");  // below the temporary folder; the program is in bin/
    QTest::addColumn<QString>("root");       // below the temporary folder, "-" for none
    QTest::newRow("build") << QStringList{"bin/assets/i18n/en.json"} << "bin";
    QTest::newRow("installed") << QStringList{"share/quillbay/assets/i18n/en.json"} << "share/quillbay";
    // When both places have the English file, the folder beside the program wins.
    QTest::newRow("both: the program's own") << QStringList{"bin/assets/i18n/en.json", "share/quillbay/assets/i18n/en.json"}
                                             << "bin";
    // A folder holding only another language's file does not count as a root.
    QTest::newRow("no English file") << QStringList{"share/quillbay/assets/i18n/de.json"} << "-";
    QTest::newRow("nothing") << QStringList{} << "-";
  }
  void languageFileRoot() {
    QFETCH(QStringList, files);
    QFETCH(QString, root);
    // The temporary folder and everything in it are removed when `dir` goes out of scope.
    QTemporaryDir dir;
    // `bin` is always created, because the program's folder is what `languageFileRoot` is given.
    QVERIFY(dir.isValid() && QDir(dir.path()).mkpath("bin"));
    for (const QString& file : files) {
      QVERIFY(QDir(dir.path()).mkpath(QFileInfo(file).path()));
      // An empty file is enough, since only its existence is checked.
      QFile f(dir.filePath(file));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // "-" stands for no root, which the function reports as an empty string.
    QCOMPARE(qb::languageFileRoot(dir.filePath("bin")), root == "-" ? QString() : dir.filePath(root));
  }
};

// The test runs without a GUI application. The `.moc` include is needed because `TextCatalogTest`
// is declared with `Q_OBJECT` inside this `.cpp` file.
QTEST_GUILESS_MAIN(TextCatalogTest)
#include "test_text_catalog.moc"
