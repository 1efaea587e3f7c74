#!/usr/bin/env bash
# Writes anew everything the tests compare with that the project makes
# itself: the shipped menus and the configuration forms from their sources,
# then, through each test's own switch, the reference images (drawing,
# dialogs, end-to-end), the factory profile and the screen tour's pending
# list. The tests run once more on what was written; then look at every file
# listed at the end before committing it (a reference proves only that a
# picture does not change).
set -euo pipefail
cd "$(dirname "$0")/.."
python3 tools/make_menus.py
python3 tools/make_config_forms.py
build=build/release-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
# The writing run fails where a reference was written: that is its point.
(cd "$build" && ZV_UPDATE_DRAW_REFERENCES=1 ZV_UPDATE_DIALOG_REFERENCES=1 ZV_UPDATE_E2E_REFERENCES=1 \
  ZV_UPDATE_FACTORY_PROFILE=1 ZV_UPDATE_TOUR_PENDING=1 ctest -j "$(nproc)" >/dev/null) || true
(cd "$build" && ctest -j "$(nproc)" --output-on-failure)
git status --short -- data src tests
