// Gzip answers: decoding one body with the answers' size cap.
#include <string>
#include <vector>

#include "service/net/NetBase.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::vector<uint8_t> bytes(data, data + size);
  std::string out, error;
  if (service::GunzipText(bytes, 1u << 20, out, error) && out.size() > (1u << 20)) std::abort();
  return 0;
}
