// The device's screen, in pixels.
#pragma once

namespace platform {

int screenWidth();
int screenHeight();

}  // namespace platform
