# Debian packages the build needs (BUILD_PACKAGES) and those the tests add (TEST_PACKAGES).
BUILD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev
    fonts-liberation fontconfig
)
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick
    dbus-daemon at-spi2-core python3-pyatspi
    poppler-utils
    clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev lintian man-db
    clang-format
)
