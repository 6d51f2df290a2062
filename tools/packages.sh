# The Debian packages brivel needs: to build the library and quellor, and to test it.
# They are installed without recommended packages, so what clang only recommends is named:
# libclang-rt-dev holds libFuzzer and the sanitizer runtimes the fuzz targets link.
BUILD_PACKAGES=(g++ make cmake pkg-config python3 libsdl2-dev console-data unicode-data)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev tmux xvfb xauth xdotool imagemagick doxygen groff-base)
# The cross build for aarch64 and the emulator its tests run under (tools/run-cross-tests);
# googletest holds the GoogleTest sources that build for the target.
CROSS_PACKAGES=(g++-aarch64-linux-gnu qemu-user googletest)
