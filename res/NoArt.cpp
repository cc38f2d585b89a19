// Placeholder until the art generator is wired in.
#include "res/GeneratedArt.h"

namespace brixres {

std::span<const fw::BinaryResource> GeneratedArt() { return {}; }

}  // namespace brixres
