/*
 * Turns a picture into PNG bytes and offers them to the browser as a download. Start checks the
 * stem, encodes to a temporary file, reads it back and deletes it, then clicks a short-lived link
 * to a Blob of the bytes. Success and failure both end in the one Answer call, which takes over
 * the callback and the result.
 */
#include "platform/backends/web/web_picture_saver.h"

#include "platform/storage/new_picture_file.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace sw {

void WebPictureSaver::Start(Image picture, std::string stem, PictureSaved done) {
  SavedPicture result;
  if (!IsPictureStem(stem)) {
    result.error = "not a picture name: " + stem;
  } else {
    // The encoder writes files: through the page's own memory file system, gone once read back.
    const std::filesystem::path encoded = std::filesystem::temp_directory_path() / ("." + stem + ".png");
    // Stays empty when encoding fails, which later skips the browser step and picks the error
    // text.
    std::vector<char> bytes;
    if (picture.WritePng(encoded.string())) {
      std::ifstream in(encoded, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The error_code overload does not throw, so a file that was never written does no harm here.
    std::error_code ignored;
    std::filesystem::remove(encoded, ignored);
    const std::string name = stem + ".png";
    const int started =
        bytes.empty() ? 0
                      : EM_ASM_INT(
                            {
                              try {
                                const data = HEAPU8.slice($0, $0 + $1);
                                const name = String.fromCharCode.apply(null, HEAPU8.subarray($2, $2 + $3));
                                const url = URL.createObjectURL(new Blob([data], {
                                  type:
                                    'image/png'
                                }));
                                const link = document.createElement('a');
                                link.href = url;
                                link.download = name;
                                document.body.appendChild(link);
                                link.click();
                                link.remove();
                                // The click only starts the download, so the address must outlive
                                // this call; it is released after 60000 ms to free the Blob.
                                setTimeout(
                                    function() { URL.revokeObjectURL(url); }, 60000);
                                return 1;
                              } catch (e) {
                                return 0;
                              }
                            },
                            bytes.data(), static_cast<int>(bytes.size()), name.data(), static_cast<int>(name.size()));
    // Nonzero means the click ran without an exception; the page is not told whether the browser
    // kept the file.
    if (started) {
      result.ok = true;
      result.path = name;
      result.shownPath = "your downloads (" + name + ")";
    } else {
      result.error = bytes.empty() ? "the picture could not be encoded" : "the browser refused the download";
    }
  }
  Answer(std::move(done), std::move(result));
}

}  // namespace sw
