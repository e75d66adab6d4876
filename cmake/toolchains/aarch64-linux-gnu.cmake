# Cross build with Debian's aarch64-linux-gnu toolchain (g++-aarch64-linux-gnu). Tests run under
# qemu's user emulation (qemu-aarch64 from qemu-user), which finds the target's C and C++
# runtime in the cross toolchain's own folder. Libraries come from Debian's
# multiarch folders for this target; GoogleTest is built from its sources. qemu
# emulates a phone's core (Cortex-A76) rather than its default of every feature: with
# SVE offered, the C library's string functions take the SVE forms, which qemu runs
# slowly (a fifth of the tests' time).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu cortex-a76 -L /usr/aarch64-linux-gnu)
