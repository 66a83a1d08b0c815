// Symbol export for the outR5 library; everything else stays hidden.
#pragma once

#define OUTR5_API extern "C++" __attribute__((visibility("default")))
