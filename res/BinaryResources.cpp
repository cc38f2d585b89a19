// Lookup of the binary resources (icon, animations, bitmaps) by type and id.
#include <cstring>

#include "framework/core/Template.h"
#include "res/GeneratedArt.h"

namespace fw {

const BinaryResource* FindBinaryResource(const char* type, int id) {
  if (type == nullptr) return nullptr;
  for (const BinaryResource& r : brixres::GeneratedArt())
    if (r.id == id && std::strcmp(r.type, type) == 0) return &r;
  return nullptr;
}

}  // namespace fw
