#!/usr/bin/env bash
# Makes the example captured-data pair in examples/ afresh: the program captures the signals of
# the simulated oscilloscope board and saves the pair (tests/app/session/example_data_test.cpp).
# The test app_example_data_test checks in every test run that the checked-in pair is what the
# program makes; after a change that alters the files, run this and check the new pair in.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"${JOBS:-$(nproc)}" --target app_example_data_test
DSO_UPDATE_EXAMPLES=1 QT_QPA_PLATFORM=offscreen build/bin/app_example_data_test \
  --gtest_filter=ExampleData.TheCheckedInPairIsWhatTheProgramMakes
