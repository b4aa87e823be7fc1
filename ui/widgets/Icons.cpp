/*
 * Maps each Glyph to the icon-font glyph that draws it: name, code point and form. glyphPixmap and
 * glyphIcon hand that glyph to the font engine in IconFont.h, with the caller's colour, size and
 * pixel ratio. deviceTypeGlyph picks the glyph shown for a kind of device. Several Glyph values
 * share one code point and differ only in their form, or not at all.
 */
#include "ui/widgets/Icons.h"

namespace qb {

// Each glyph by its name in the icon font's codepoint list.
FontGlyph fontGlyph(Glyph glyph) {
  // Every enumerator has a case. Each case gives the glyph's name in the font's codepoint list and
  // the code point to draw. The form stays asIs unless a third value is given.
  switch (glyph) {
    case Glyph::error: return {"error", 0xe000};
    case Glyph::info: return {"info", 0xe88e};
    case Glyph::infoOutlined: return {"info_outline", 0xe88f};
    case Glyph::close: return {"close", 0xe5cd};
    case Glyph::check: return {"check", 0xe5ca};
    case Glyph::arrowBack: return {"arrow_back", 0xe5c4};
    case Glyph::computer: return {"desktop_windows", 0xe30c};
    case Glyph::laptop: return {"laptop", 0xe31e};
    case Glyph::phone: return {"smartphone", 0xe32c};
    case Glyph::tablet: return {"tablet_android", 0xe330};
    case Glyph::help: return {"help_outline", 0xe8fd};
    case Glyph::menu: return {"menu", 0xe5d2};
    case Glyph::settings: return {"settings", 0xe8b8};
    case Glyph::warning: return {"warning", 0xe002};
    case Glyph::tune: return {"tune", 0xe429};
    case Glyph::add: return {"add", 0xe145};
    case Glyph::fileDrop: return {"file_download", 0xe2c4};
    case Glyph::moreVert: return {"more_vert", 0xe5d4};
    case Glyph::edit: return {"edit", 0xe3c9};
    case Glyph::image: return {"image", 0xe3f4};
    case Glyph::clearAll: return {"clear_all", 0xe0b8};
    case Glyph::refresh: return {"refresh", 0xe5d5};
    case Glyph::filter: return {"filter_alt", 0xef4f};
    case Glyph::checkBox: return {"check_box", 0xe834};
    case Glyph::checkBoxBlank: return {"check_box_outline_blank", 0xe835};
    case Glyph::devices: return {"devices", 0xe1b1};
    case Glyph::copy: return {"content_copy", 0xe14d};
    // contentPaste falls through to clipboard, so both draw the same content_paste outline.
    case Glyph::contentPaste:
    case Glyph::clipboard: return {"content_paste", 0xe14f};
    case Glyph::clipboardFilled: return {"assignment", 0xe85d};
    case Glyph::history: return {"history", 0xe889};
    case Glyph::historyFilled: return {"watch_later", 0xe924};
    // The font has no filled form of "devices": the outlines are filled in.
    case Glyph::devicesFilled: return {"devices", 0xe1b1, GlyphForm::solid};
    case Glyph::deleteSweep: return {"delete_sweep", 0xe16c};
    case Glyph::brokenImage: return {"broken_image", 0xe3ad};
    case Glyph::share: return {"share", 0xe80d};
    case Glyph::trash: return {"delete", 0xe872};
    case Glyph::dragHandle: return {"drag_handle", 0xe25d};
    case Glyph::radioChecked: return {"radio_button_checked", 0xe837};
    case Glyph::radioBlank: return {"radio_button_unchecked", 0xe836};
    case Glyph::flipHorizontal: return {"flip", 0xe3e8};
    // This reuses flip's code point and asks only for quarterTurn, so the same outline is turned
    // 90 degrees clockwise on its 24 x 24 square.
    case Glyph::flipVertical: return {"flip", 0xe3e8, GlyphForm::quarterTurn};
    case Glyph::visibility: return {"visibility", 0xe8f4};
    case Glyph::visibilityOff: return {"visibility_off", 0xe8f5};
    case Glyph::expandMore: return {"expand_more", 0xe5cf};
    case Glyph::expandLess: return {"expand_less", 0xe5ce};
    case Glyph::textLines: return {"subject", 0xe8d2};
  }
  // Reached only for a value outside the enumeration, such as a cast integer. It falls back to the
  // same glyph as Glyph::help.
  return {"help_outline", 0xe8fd};
}

// The font-level call draws the pixmap once per colour, size and ratio and reuses it for later
// requests.
QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal devicePixelRatio) {
  return fontGlyphPixmap(fontGlyph(glyph), color, size, devicePixelRatio);
}

// The icon is drawn afresh for each size, ratio and mode. Requests larger than `size` get the
// glyph at `size`, centred.
QIcon glyphIcon(Glyph glyph, const QColor& color, int size) { return fontGlyphIcon(fontGlyph(glyph), color, size); }

// Android and iOS share the phone glyph. Windows, Linux and thisDevice share the computer glyph.
// unknown shows help.
Glyph deviceTypeGlyph(DeviceType type) {
  switch (type) {
    case DeviceType::android:
    case DeviceType::ios: return Glyph::phone;
    case DeviceType::mac: return Glyph::laptop;
    case DeviceType::windows:
    case DeviceType::linux:
    case DeviceType::thisDevice: return Glyph::computer;
    case DeviceType::unknown: return Glyph::help;
  }
  // Reached only for a value outside DeviceType; it is treated like unknown.
  return Glyph::help;
}

}  // namespace qb
