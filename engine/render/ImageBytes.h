// What the bytes of a PNG or JPEG picture say before any pixel memory is taken, and their decoding to RGBA.
// Shared by the picture files of the asset folder and the pictures downloaded over HTTP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ImageKind { Unknown, Png, Jpeg };

struct ImageHeader {
  ImageKind kind = ImageKind::Unknown;
  int width = 0, height = 0;
};

// The checks made before a decoder sees the bytes: PNG or JPEG by signature, a readable size of 1..65535 a side,
// and for PNG a chunk list that holds together (IHDR first, every chunk's length within the data, up to IEND).
// False with the reason in `error` otherwise. Cheap: one pass over the chunk headers, no pixels.
bool ReadImageHeader(const uint8_t* bytes, size_t size, ImageHeader& header, std::string& error);

// Decodes bytes that passed ReadImageHeader with the decoder of their kind only, into straight-alpha RGBA (R, G,
// B, A in memory, rows top to bottom, pitch width * 4). False with the reason in `error` when the decoder fails or
// the picture is not the size its header gave. Any thread; never throws.
bool DecodeImageBytes(const uint8_t* bytes, size_t size, const ImageHeader& header, std::vector<uint8_t>& rgba,
                      std::string& error);

}  // namespace engine
