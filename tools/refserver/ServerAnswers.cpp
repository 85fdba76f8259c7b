// What the reference server answers when nothing misbehaves: the game's reports as the real servers would
// answer them, and the helpers for pictures, gzip and certificates.
#include "tools/refserver/ServerAnswers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>

#include "tools/refserver/ReferenceServer.h"

namespace refserver {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The rules: one queue for each kind of advertisement, the session period, no reward limit.
const char* kRules =
    R"({"G":{"SessionPeriod":13},"R":{"I":false,"D":-1,"S":0,"N":0},"E":"",)"
    R"("Q":[{"A":0,"R":[{"U":1,"A":3,"L":-1,"V":0,"S":30,"P":2}]},)"
    R"({"A":1,"R":[{"U":2,"A":3,"L":-1,"V":0,"S":3,"P":2}]},)"
    R"({"A":2,"R":[{"U":3,"A":3,"L":-1,"V":0,"S":30,"P":2}]}]})";

// Appends v with the most significant byte first, the order PNG uses for its numbers: 258 becomes
// the bytes 0, 0, 1, 2.
void PutU32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data, so the two are joined in
// body first: IHDR's 13 data bytes give length 13 and a CRC over 17 bytes.
void PngChunk(std::string& out, const char* type, const std::string& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

// The first matching path answers, so the order matters: /api/ETReward and /api/ETRateApp must be
// tested before the general /api/ET search, or they would get a plain "ok" in place of their JSON.
std::optional<Reply> GameAnswer(const std::string& path, const std::vector<FormPart>& form) {
  Reply reply;
  if (EndsWith(path, "/api/init") || EndsWith(path, "/api/gs") || path.find("/stat/init/") != std::string::npos) {
    reply.body = Gzip(kRules);
    reply.gzipHeader = true;
    return reply;
  }
  if (EndsWith(path, "/api/events")) {
    size_t events = 0;
    for (const FormPart& part : form)
      if (part.name == "D") {
        // The false argument turns exceptions off: malformed text gives a discarded value, which
        // is not an array and so ends in the 400. Without a D part the count stays 0.
        const auto batch = nlohmann::json::parse(part.data, nullptr, false);
        if (!batch.is_array()) return Reply{400, "the batch is not a JSON array"};
        events = batch.size();
      }
    reply.body = nlohmann::json{{"Result", events}}.dump();
    return reply;
  }
  if (EndsWith(path, "/api/ETReward")) {
    reply.body = R"({"I":false,"D":-1,"S":0,"N":0})";
    return reply;
  }
  if (EndsWith(path, "/api/ETRateApp")) {
    reply.body = R"({"N":3,"Q":7,"R":4})";
    return reply;
  }
  const size_t img = path.rfind("/img/");
  if (img != std::string::npos && EndsWith(path, ".png")) {
    int w = 0, h = 0;
    // sscanf counts only the two numbers and would accept any ending, so .png is tested
    // separately. /img/64x32.png gives w = 64 and h = 32.
    if (std::sscanf(path.c_str() + img, "/img/%dx%d.png", &w, &h) != 2 || w < 1 || h < 1 || w > 2048 || h > 2048)
      return Reply{404, "no such picture"};
    reply.body = MakePng(w, h);
    return reply;
  }
  if (path.find("/api/ET") != std::string::npos || EndsWith(path, "/api/session") || EndsWith(path, "/api/install") ||
      EndsWith(path, "/report")) {
    reply.body = "ok";
    return reply;
  }
  return std::nullopt;
}

std::string Gzip(const std::string& bytes) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // +16: gzip wrapper
  // deflateBound covers the worst case, so a single deflate call with Z_FINISH can take all the
  // input and end the stream; total_out then tells how much of the buffer to keep.
  std::string out(deflateBound(&z, bytes.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Draws a gradient, red rising to the right and green downwards. Each row is a filter byte plus
// four bytes a pixel, so a 2x2 picture has 18 raw bytes.
std::string MakePng(int width, int height) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      // The last column reaches exactly 255: width 3 gives 0, 127, 255. max keeps a width of 1
      // from dividing by zero.
      raw += static_cast<char>(255 * x / std::max(1, width - 1));
      raw += static_cast<char>(255 * y / std::max(1, height - 1));
      raw += static_cast<char>(160);
      raw += static_cast<char>(255);
    }
  }
  // packedSize goes in as the room available and comes back as the bytes written. compress makes
  // the zlib format that IDAT requires, which the gzip wrapper would break.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  PngChunk(png, "IHDR", header);
  PngChunk(png, "IDAT", packed);
  PngChunk(png, "IEND", "");
  return png;
}

// Binding to port 0 lets the system pick a free loopback port. The socket is closed without ever
// listening, so connections there are refused while nothing else takes the port. Returns -1 when
// bind or getsockname fails.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

// The folder must exist, since fopen creates no directories. out gets both paths even on failure,
// so only the return value tells whether the files were written.
bool MakeSelfSignedCertificate(const std::string& folder, TestCertificate& out) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against the subject alternative name, and CA:TRUE lets the
    // certificate act as its own trust root. X509_add_ext stores a copy, so ext is freed on each
    // pass.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      ok = ok && ext && X509_add_ext(cert, ext, -1) == 1;
      X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    ok = ok && X509_sign(cert, key, EVP_sha256()) > 0;
  }
  out.certificateFile = folder + "/cert.pem";
  out.keyFile = folder + "/key.pem";
  if (ok) {
    FILE* f = std::fopen(out.certificateFile.c_str(), "w");
    ok = f && PEM_write_X509(f, cert) == 1;
    if (f) std::fclose(f);
    f = std::fopen(out.keyFile.c_str(), "w");
    ok = ok && f && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (f) std::fclose(f);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace refserver
