// The entry points of libminamo-drill-devices.so (DeviceModule.h).
#include "platform/DeviceModule.h"
#include "platform/QtPrinting.h"
#include "platform/QtSoundPlayer.h"

extern "C" {
// Each call makes a new adapter; DeviceModule takes it into a unique_ptr and never unloads the
// module that holds its code.
__attribute__((visibility("default"))) SoundPlayer* minamoCreateSoundPlayer() { return new QtSoundPlayer; }
__attribute__((visibility("default"))) Printing* minamoCreatePrinting() { return new QtPrinting; }
}
