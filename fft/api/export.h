// Symbol export for the FFt library; everything else stays hidden.
#pragma once

#define FFT_API extern "C++" __attribute__((visibility("default")))
