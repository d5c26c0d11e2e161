#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source .ci/setup.sh
vx46r_install_missing
vx46r_make_locales
# A new compiler warning fails the run.
vx46r_build -DVX46R_WARNINGS_AS_ERRORS=ON
# Qt without a display aborts: the tests run on the headless platform.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd build
ctest --output-on-failure -j "$(nproc)"
