#!/usr/bin/env python3
"""The catalog's entry list made from TextCatalog.h: texts and nested sections in declaration
order with their keys, the product name first, and a declaration it cannot read stops it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "texts" / "tools" / "catalog_entries.py"

HEADER = """
struct InnerTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString dark = QB_TEXT("Dark");
};

// A comment.
struct OuterTexts : TranslationSection {
  using TranslationSection::TranslationSection;
  QString delete_ = QB_TEXT("Delete");  // key "delete"
  TextWithText offline{QB_TEXT("<device> is offline"), {"device"}};
  PluralText files{
      meta_, {.one = QB_TEXT("1 file"), .other = QB_TEXT("<n> files")}};
  // In the order of DeviceType.
  QStringList types = {QB_TEXT("Android"),
                       QB_TEXT("iOS")};
  const QString fixed =
      QB_TEXT("English everywhere");

  InnerTexts inner{*meta_};
};

class TextCatalog {
 public:
  TextCatalog() : TextCatalog(AppLocale::en, std::nullopt) {}
 private:
  TextsMeta meta_;
 public:
  OuterTexts outer{meta_};
  const InnerTexts last{meta_};
  const QString appName = QStringLiteral("Quillbay");
};
"""


def run(header):
    with tempfile.TemporaryDirectory() as tmp:
        source, target = pathlib.Path(tmp) / "TextCatalog.h", pathlib.Path(tmp) / "out" / "list.inc"
        source.write_text(header)
        result = subprocess.run([sys.executable, str(TOOL), str(source), str(target)], capture_output=True, text=True)
        lines = target.read_text().splitlines()[1:] if target.exists() else []
        return result.returncode, lines, result.stderr


class CatalogEntriesTest(unittest.TestCase):
    def test_lists_every_text_in_order(self):
        code, lines, err = run(HEADER)
        self.assertEqual(code, 0, err)
        self.assertEqual(lines, [
            'add(u"appName"_s, c.appName);',
            'add(u"outer.delete"_s, c.outer.delete_);',
            'add(u"outer.offline"_s, c.outer.offline);',
            'add(u"outer.files"_s, c.outer.files);',
            'add(u"outer.types"_s, c.outer.types);',
            'add(u"outer.fixed"_s, c.outer.fixed);',
            'add(u"outer.inner.dark"_s, c.outer.inner.dark);',
            'add(u"last.dark"_s, c.last.dark);',
        ])

    def test_unreadable_declarations_stop_it(self):
        cases = {
            "unknown type": "  QByteArray raw = QByteArray();",
            "unknown section": "  MissingTexts missing{*meta_};",
        }
        for name, declaration in cases.items():
            with self.subTest(name):
                header = HEADER.replace('  QString dark = QB_TEXT("Dark");', declaration)
                code, lines, err = run(header)
                self.assertEqual(code, 1)
                self.assertEqual(lines, [])
                self.assertIn("TextCatalog.h", err)


if __name__ == "__main__":
    unittest.main()
