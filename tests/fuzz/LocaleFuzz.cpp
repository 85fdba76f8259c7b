// The locale file: header, group and text rows of one tab-separated file.
#include "service/ui/Locales.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const service::LocaleFile file = service::LocaleFile::Parse(fuzz::Text(data, size));
  for (int id : file.languages) (void)file.ColumnOf(id);
  return 0;
}
