# Cross build with Debian's arm-linux-gnueabihf toolchain (g++-arm-linux-gnueabihf). Tests run under
# qemu's user emulation (qemu-arm from qemu-user), which finds the target's C and C++
# runtime in the cross toolchain's own folder. Libraries come from Debian's
# multiarch folders for this target; GoogleTest is built from its sources.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
