#include "tools/lib/jpeg_file.h"

#include "tools/lib/byte_writer.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace {

void onJpegError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    fail(std::string("libjpeg: ") + message);
}

}  // namespace

std::vector<uint8_t> jpegFile(const Image& image, const JpegOptions& options)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = onJpegError;
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);  // baseline tables
    info.dct_method = JDCT_ISLOW;                    // exact and the same everywhere
    info.optimize_coding = TRUE;
    info.write_JFIF_header = TRUE;
    info.write_Adobe_marker = TRUE;
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    if (!options.xmp.empty()) {
        std::string block = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + options.xmp;
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(block.data()),
                          unsigned(block.size()));
    }
    std::vector<uint8_t> row(size_t(image.width()) * 3);
    while (info.next_scanline < info.image_height) {
        int y = int(info.next_scanline);
        for (int x = 0; x < image.width(); ++x) {
            Rgb c = image.rgb(x, y);
            row[size_t(x) * 3] = toByte(c.r);
            row[size_t(x) * 3 + 1] = toByte(c.g);
            row[size_t(x) * 3 + 2] = toByte(c.b);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

Image decodeJpeg(const std::vector<uint8_t>& file)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = onJpegError;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    Image image(int(info.output_width), int(info.output_height), 3);
    std::vector<uint8_t> row(size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        float* p = image.pixel(0, y);
        for (size_t i = 0; i < row.size(); ++i) p[i] = row[i] / 255.0f;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}
