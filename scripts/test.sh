#!/usr/bin/env bash
# Builds Pagewhirl and runs the whole test suite; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
status=0
(cd build && ctest --output-on-failure --parallel "$(nproc)") || status=1
if [ -x tests/e2e/run.sh ]; then
  bash tests/e2e/run.sh build/pagewhirl || status=1
fi
exit $status
