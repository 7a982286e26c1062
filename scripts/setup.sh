#!/usr/bin/env bash
# Installs the Debian packages Pagewhirl needs to build, run and test.
# Safe to run again: only missing packages are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  libqt6webenginecore6-bin libqt6svg6 qt6-svg-dev libgl-dev qt6-qpa-plugins
  xvfb xauth x11-utils xdotool imagemagick poppler-utils
  fonts-dejavu-core libtidy-dev libssl-dev
  appstream desktop-file-utils shared-mime-info openbox
  libssh-dev openssh-server openssh-client
  libx11-dev libxtst-dev libxdamage-dev libxfixes-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
