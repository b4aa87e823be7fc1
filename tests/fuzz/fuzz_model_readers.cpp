// libFuzzer target over the readers of the records that peers send (and the stored ones).
// Any crash, sanitizer report or broken invariant below is a finding.

#include "core/model/Model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace qb;

namespace {

[[noreturn]] void finding(const char* what, const QByteArray& detail) {
  std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.constData());
  std::abort();
}

// A record that reads must write a text that reads back to the same text, and have a text form.
template <class T>
void check(const QByteArray& input, const char* name) {
  std::optional<T> record;
  try {
    record = parseJson<T>(input);
  } catch (...) {
    finding(name, "parseJson threw");
  }
  if (!record) return;
  const QByteArray written = toJsonText(record->toJson());
  const std::optional<T> again = parseJson<T>(written);
  if (!again) finding(name, "written form does not read back: " + written);
  if (toJsonText(again->toJson()) != written) finding(name, "written form changed on a second write: " + written);
  if (!(*again == *record) && !std::is_same_v<T, FileDto> && !std::is_same_v<T, PasteRequestDto>) {
    // FileDto's type comes from its file name when written, so only the text is stable there.
    finding(name, "read-back record differs: " + written);
  }
  (void)record->toString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  check<RegisterDto>(input, "RegisterDto");
  check<PairDto>(input, "PairDto");
  check<CopyDto>(input, "CopyDto");
  check<PasteRequestDto>(input, "PasteRequestDto");
  check<PasteResponseDto>(input, "PasteResponseDto");
  check<NotifyDto>(input, "NotifyDto");
  check<FileDto>(input, "FileDto");
  check<FavoriteDevice>(input, "FavoriteDevice");
  check<ClipboardEntry>(input, "ClipboardEntry");

  if (const std::optional<PasteRequestDto> paste = parseJson<PasteRequestDto>(input)) {
    (void)paste->inlineText();
    (void)paste->inlineHtml();
    (void)paste->filesToUpload(true);
    (void)paste->filesToUpload(false);
  }
  if (size <= 64) {
    const std::optional<DateTime> time = DateTime::parseIso(QString::fromUtf8(input));
    if (time && DateTime::parseIso(time->toIsoString()) != time) finding("DateTime", input);
  }
  return 0;
}
