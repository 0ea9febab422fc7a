// JPEG decoding through libjpeg itself. libjpeg reports errors by calling error_exit, whose
// default ends the process; ours jumps back here instead, and the decoder turns the failure
// into AssetError.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <QSysInfo>

// libjpeg's header expects FILE and size_t to be declared already.
#include <jpeglib.h>

#include "app/assets.h"

namespace Assets {
namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings are what libjpeg says about damaged data it decodes anyway (a truncated file comes
// out with grey rows). A built-in picture that is damaged is an error, not a picture to show.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnError(cinfo);
}

// The raw decode, in plain C style: nothing here has a destructor that the jump could skip.
// The pixels go to a malloc'd buffer that the caller owns, also on failure.
struct Raw {
  int width = 0;
  int height = 0;
  size_t bytesPerLine = 0;
  unsigned char* pixels = nullptr;
};

// Rows [first, first + count) of the picture; count < 0: all rows from `first`.
bool DecodeRaw(const unsigned char* data, size_t size, int first, int count, Raw* raw, char* message) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    std::memcpy(message, err.message, sizeof err.message);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Straight into the 32-bit layout a pixmap keeps (0xffRRGGBB words), so that showing the
  // picture shares its pixels instead of converting a copy.
  cinfo.out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_start_decompress(&cinfo);
  const size_t bytesPerLine = static_cast<size_t>(cinfo.output_width) * 4;
  if (cinfo.output_components != 4 || cinfo.output_height > std::numeric_limits<int>::max() / 4 ||
      cinfo.output_width > std::numeric_limits<int>::max() / 4) {
    std::snprintf(message, JMSG_LENGTH_MAX, "unsupported picture layout");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const auto height = static_cast<JDIMENSION>(cinfo.output_height);
  const auto skip = static_cast<JDIMENSION>(first);
  if (first < 0 || skip > height || (count >= 0 && static_cast<JDIMENSION>(count) > height - skip)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "rows %d..%d are not in the picture's %u", first, first + count, height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const JDIMENSION rows = count < 0 ? height - skip : static_cast<JDIMENSION>(count);
  raw->pixels = static_cast<unsigned char*>(std::calloc(rows == 0 ? 1 : rows, bytesPerLine));
  if (raw->pixels == nullptr) {
    std::snprintf(message, JMSG_LENGTH_MAX, "not enough memory for %ux%u pixels", cinfo.output_width,
                  cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  raw->width = static_cast<int>(cinfo.output_width);
  raw->height = static_cast<int>(rows);
  raw->bytesPerLine = bytesPerLine;
  // The rows above are skipped, not kept; those below are not decoded at all.
  for (JDIMENSION skipped = 0; skipped < skip;) skipped += jpeg_skip_scanlines(&cinfo, skip - skipped);
  while (cinfo.output_scanline < skip + rows) {
    JSAMPROW row = raw->pixels + (cinfo.output_scanline - skip) * bytesPerLine;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  if (cinfo.output_scanline == height)
    jpeg_finish_decompress(&cinfo);
  else
    jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

QImage DecodeJpeg(const unsigned char* data, size_t size) { return DecodeJpegRows(data, size, 0, -1); }

QImage DecodeJpegRows(const unsigned char* data, size_t size, int first, int count) {
  if (data == nullptr || size == 0 || size > std::numeric_limits<unsigned long>::max())
    throw AssetError("JPEG picture is empty");
  Raw raw;
  char message[JMSG_LENGTH_MAX] = {};
  if (!DecodeRaw(data, size, first, count, &raw, message)) {
    std::free(raw.pixels);
    throw AssetError(std::string("JPEG picture does not decode: ") + message);
  }
  QImage image(
      raw.pixels, raw.width, raw.height, static_cast<qsizetype>(raw.bytesPerLine), QImage::Format_RGB32,
      [](void* pixels) { std::free(pixels); }, raw.pixels);
  if (image.isNull()) {
    std::free(raw.pixels);
    throw AssetError("JPEG picture does not decode: no memory for the image");
  }
  return image;
}

}  // namespace Assets
