#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the system.
# Idempotent: packages already present are left as they are.
# With --fuzz also clang's fuzzer runtime (scripts/fuzz.sh; not CI).
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build ccache g++ pkg-config
  # a fast linker, chosen by the build when present (lld is the fallback)
  mold
  # Qt 6 widgets, printing, network, translations of the standard texts
  qt6-base-dev qt6-base-dev-tools libqt6sql6 qt6-translations-l10n
  libgl-dev
  # PDF pages of attached files, rendered in process
  qt6-pdf-dev
  # Firebird 3: client, embedded engine, headers, tools and server for login tests
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  firebird3.0-common
  # XML, JSON, spreadsheets, INI
  libxml2-dev nlohmann-json3-dev libxlsxwriter-dev libsimpleini-dev
  # barcodes of reports; PDF text extraction in the report tests
  libzint-dev poppler-utils unzip
  # compression and pictures
  zlib1g-dev libjpeg-dev
  # the program update packages of the administration program, unpacked in process
  libarchive-dev
  # fonts of reports and windows
  fonts-liberation2 fonts-dejavu-core
  # the pictures of toolbars and menus: a complete freedesktop icon theme with
  # 16x16 sizes, and the SVG icon engine that draws it
  breeze-icon-theme libqt6svg6
  # a virtual display for running the program on a machine without one
  xvfb xauth
  # tests
  googletest libgtest-dev libgmock-dev
  # clang: CI's syntax check of every unit (scripts/clang-check.sh), the fuzz targets' compiler
  clang
  # a spreadsheet program opening the written workbooks headless in the report tests
  libreoffice-calc-nogui
  # locales for tests under a Russian locale
  locales
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # The server package must not start a service nor ask questions during install.
  echo "firebird3.0-server shared/firebird/enabled boolean false" | debconf-set-selections 2>/dev/null || true
  if [ ! -f /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d
    chmod +x /usr/sbin/policy-rc.d
    trap 'rm -f /usr/sbin/policy-rc.d' EXIT
  fi
  apt-get update -qq || true
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A Russian locale for the tests that check locale independence.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
  if [ -f /etc/locale.gen ]; then
    sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null 2>&1 || true
  fi
fi
echo "install-deps: ok"
