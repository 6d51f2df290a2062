# The Debian packages brivel needs: to build the library and quellor, and to test it.
BUILD_PACKAGES=(g++ make cmake pkg-config libsdl2-dev console-data)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang tmux xvfb xauth xdotool imagemagick doxygen groff-base)
