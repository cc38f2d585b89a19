#include "framework/qt/SystemMenu.h"

namespace fw {

SystemMenu::SystemMenu() = default;

}  // namespace fw
