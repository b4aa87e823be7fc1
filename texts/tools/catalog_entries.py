#!/usr/bin/env python3
"""Writes the list of a text catalog's entries, one `add(path, member)` line per text, from the
declarations in texts/TextCatalog.h, so that a text is declared in that header alone.

    texts/tools/catalog_entries.py <TextCatalog.h> <output .inc>

Inside a section (`struct XTexts : TranslationSection {`) every declaration that starts at the
section's indent is a text (QString, TextWith..., PluralText, QStringList) or a nested section
(`SomeTexts name{*meta_};`); its key is the member's name without a trailing "_" (`delete_` is
"delete"). The catalog class lists the sections; "appName" comes first. A declaration of any
other form stops the build, so that no text is left out of the language files unnoticed.
"""
import pathlib
import re
import sys

SECTION = re.compile(r"^struct (\w+) : TranslationSection \{$")
CATALOG = re.compile(r"^class TextCatalog \{$")
TEXT_TYPES = r"QString|QStringList|PluralText|TextWith\w*"
TEXT = re.compile(rf"^  (?:const )?(?:{TEXT_TYPES}) (\w+)\s*(?:=|\{{|;)")
NESTED = re.compile(r"^  (?:const )?(\w+Texts) (\w+)\{\*?meta_\};")
IGNORED = re.compile(r"^  (?://|using |#|public:|private:|protected:)|^\s*$|^   ")


class CatalogError(Exception):
    pass


def key_of(member):
    return member[:-1] if member.endswith("_") else member


def parse(text):
    """The sections by type name (a list of (kind, member, type) in order) and the catalog's own list."""
    sections, catalog = {}, None
    current, body = None, None
    for number, line in enumerate(text.splitlines(), 1):
        if current is None:
            match = SECTION.match(line)
            if match:
                current, body = match.group(1), []
            elif CATALOG.match(line):
                current, body = "TextCatalog", []
            continue
        if line.startswith("};"):
            if current == "TextCatalog":
                catalog = body
            else:
                sections[current] = body
            current = None
            continue
        nested = NESTED.match(line)
        if nested:
            body.append(("section", nested.group(2), nested.group(1)))
            continue
        plain = TEXT.match(line)
        if plain:
            body.append(("text", plain.group(1), None))
            continue
        if current == "TextCatalog" or IGNORED.match(line):
            continue
        raise CatalogError(f"line {number}: no text declaration the catalog list can read: {line.strip()}")
    if catalog is None:
        raise CatalogError("no class TextCatalog")
    return sections, catalog


def entries(sections, catalog):
    """(path, member expression) in catalog order."""
    out = []

    def walk(section_type, path, expr):
        if section_type not in sections:
            raise CatalogError(f"section type {section_type} is not declared")
        for kind, member, member_type in sections[section_type]:
            if kind == "section":
                walk(member_type, f"{path}.{key_of(member)}", f"{expr}.{member}")
            else:
                out.append((f"{path}.{key_of(member)}", f"{expr}.{member}"))

    names = [member for kind, member, _ in catalog if kind == "text"]
    if "appName" in names:
        out.append(("appName", "c.appName"))
    for kind, member, member_type in catalog:
        if kind == "section":
            walk(member_type, key_of(member), f"c.{member}")
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, target = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    try:
        lines = [f'add(u"{path}"_s, {expr});' for path, expr in entries(*parse(source.read_text(encoding="utf-8")))]
    except CatalogError as error:
        print(f"{source}: {error}", file=sys.stderr)
        return 1
    content = "// Made by texts/tools/catalog_entries.py from texts/TextCatalog.h.\n" + "\n".join(lines) + "\n"
    target.parent.mkdir(parents=True, exist_ok=True)
    if not target.exists() or target.read_text(encoding="utf-8") != content:
        target.write_text(content, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
