#include "pages/readpak.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "progress/ReadingDataDlg.h"
#include "settings/Settings.h"

unsigned char g_zipLocalHeader[ZIP_LOCAL_HEADER_LEN];
unsigned char g_zipCentralHeader[ZIP_CENTRAL_HEADER_LEN];

namespace {

constexpr unsigned char kCentralSignature[4] = {'P', 'K', 1, 2};

// Opens a regular file for reading and gives its length. Anything else (a
// directory, a pipe, a device, a path that cannot be read) gives nullptr;
// the open does not wait on a pipe.
std::FILE* OpenArchive(const char* path, long long* length) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  *length = st.st_size;
  std::FILE* stream = fdopen(fd, "rb");
  if (!stream) close(fd);
  return stream;
}

void OfferMapName(std::string_view name, fw::ListBox& list) {
  if (IsSafeMapName(name)) list.AddString(std::string(name));
}

// Reads and drops n bytes, or up to the end of the file.
void SkipBytes(std::FILE* stream, unsigned n) {
  while (n-- > 0 && std::getc(stream) != EOF) {
  }
}

}  // namespace

bool ExtractBspName(char* name) {
  std::size_t len = std::strlen(name);
  if (len < 3 || std::memcmp(name + len - 3, "bsp", 3) != 0) return false;
  const char* base = name;
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  std::size_t baseLen = static_cast<std::size_t>(name + len - base);
  // Only the base name "bsp" itself is shorter than four bytes: nothing
  // sound is left to cut, so its map name is empty (and never offered).
  std::size_t mapLen = baseLen < 4 ? 0 : baseLen - 4;
  std::memmove(name, base, mapLen);
  name[mapLen] = '\0';
  return true;
}

bool ReadLocalHeader(std::FILE* stream) {
  if (std::fread(g_zipLocalHeader, 1, sizeof g_zipLocalHeader, stream) != sizeof g_zipLocalHeader)
    return false;
  std::uint32_t signature = static_cast<std::uint32_t>(g_zipLocalHeader[0]) |
                            static_cast<std::uint32_t>(g_zipLocalHeader[1]) << 8 |
                            static_cast<std::uint32_t>(g_zipLocalHeader[2]) << 16 |
                            static_cast<std::uint32_t>(g_zipLocalHeader[3]) << 24;
  return signature == ZIP_LOCAL_SIGNATURE;
}

SearchStep FindCentralHeader(std::FILE* stream, int* count) {
  int examined = 0;
  for (;;) {
    if (examined == PAK_STEP_LIMIT) {
      *count = examined;
      return SEARCH_LIMIT;
    }
    int c = std::getc(stream);
    if (c == EOF) {
      *count = examined;
      return SEARCH_END;
    }
    ++examined;
    if (c != kCentralSignature[0]) continue;
    bool matched = true;
    for (int i = 1; i < 4 && matched; ++i) {
      c = std::getc(stream);
      if (c == EOF) {
        *count = examined;
        return SEARCH_END;
      }
      if (c != kCentralSignature[i]) {
        // It may start the signature itself: examine it again.
        std::ungetc(c, stream);
        matched = false;
      }
    }
    if (matched) {
      *count = examined;
      return SEARCH_FOUND;
    }
  }
}

void ScanPakForMaps(const char* path, fw::ListBox& list) {
  // No window yet: it appears only once there is an archive to search, and
  // goes with the object on every return.
  CReadingDataDlg progress(nullptr);

  // A path of any length is taken whole.
  std::string pathName = path ? path : "";
  if (ExtractBspName(pathName.data())) {
    OfferMapName(pathName.c_str(), list);
    return;
  }

  long long length = 0;
  std::FILE* stream = OpenArchive(pathName.c_str(), &length);
  if (!stream) {
    fw::ShowMessage("ERROR Cannot open file");
    return;
  }
  if (!ReadLocalHeader(stream)) {
    fw::ShowMessage("ERROR Invalid pk3 file");
    std::fclose(stream);
    return;
  }

  progress.Create(IDD_READINGDATA, nullptr);
  // A shorter file is searched from where the stream stands: behind the
  // local file header.
  if (length > PAK_SEARCH_TAIL && std::fseek(stream, -PAK_SEARCH_TAIL, SEEK_END) != 0) {
    std::fclose(stream);
    return;
  }

  std::int32_t total = 0;
  char name[PAK_NAME_LEN];
  for (;;) {
    int count = 0;
    SearchStep step = FindCentralHeader(stream, &count);
    if (step == SEARCH_END) break;
    total += count;
    progress.m_progress.SetPos(static_cast<int>(static_cast<long long>(total) * 100 / PAK_SEARCH_TAIL));
    if (step == SEARCH_LIMIT) continue;

    // A header or name cut short by the end of the file is not offered; the
    // next step meets the end and ends the scan. The extra field and comment
    // are not skipped: the next step searches through them.
    if (std::fread(g_zipCentralHeader, 1, sizeof g_zipCentralHeader, stream) != sizeof g_zipCentralHeader)
      continue;
    unsigned nameLen = static_cast<unsigned>(g_zipCentralHeader[24]) |
                       static_cast<unsigned>(g_zipCentralHeader[25]) << 8;
    if (nameLen >= static_cast<unsigned>(PAK_NAME_LEN)) {
      SkipBytes(stream, nameLen);
      continue;
    }
    if (std::fread(name, 1, nameLen, stream) != nameLen) continue;
    name[nameLen] = '\0';
    if (ExtractBspName(name)) OfferMapName(name, list);
  }
  std::fclose(stream);
}
