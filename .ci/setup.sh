# Sourced by run.sh and test.sh: installs the Debian packages that are missing and
# builds the whole tree into build/ (programs in build/bin).

vx46r_packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core python3-scipy python3-numpy imagemagick locales
)

vx46r_install_missing() {
    local missing=()
    for p in "${vx46r_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# The tests run once more under languages that write a decimal comma; a machine that
# lacks their locales gets them made (test.sh), or those runs fail.
vx46r_test_locales=(de_DE fr_FR)

vx46r_make_locales() {
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    for l in "${vx46r_test_locales[@]}"; do
        locale -a 2>/dev/null | grep -qix "$l.utf-\?8" && continue
        echo "Making the locale $l.UTF-8"
        "${sudo[@]}" localedef -i "$l" -f UTF-8 "$l.UTF-8"
    done
}

# Arguments go to the configure step (test.sh turns warnings into errors).
vx46r_build() {
    cmake -S . -B build -G Ninja "$@"
    cmake --build build -j "$(nproc)"
}
