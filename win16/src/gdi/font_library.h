// Finds fonts through fontconfig and opens them with FreeType, once per
// distinct logical font.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "common/result.h"
#include "gdi/font_spec.h"
#include "gdi/scaled_font.h"

struct FT_LibraryRec_;
struct _FcConfig;

namespace win16 {

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary &) = delete;
  FontLibrary &operator=(const FontLibrary &) = delete;

  // The same object for every spec with the same key.
  Result<std::shared_ptr<ScaledFont>> get(const FontSpec &spec);

 private:
  struct FontFile {
    std::string path;
    int index = 0;
  };
  Result<void> start();
  Result<FontFile> find_file(const FontSpec &spec);

  struct LibraryDeleter {
    void operator()(FT_LibraryRec_ *library) const;
  };
  struct ConfigDeleter {
    void operator()(_FcConfig *config) const;
  };
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library_;
  std::unique_ptr<_FcConfig, ConfigDeleter> config_;
  // After the library: faces go before it.
  std::map<FontKey, std::shared_ptr<ScaledFont>> fonts_;
};

}  // namespace win16
