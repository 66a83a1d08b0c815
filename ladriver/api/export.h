// Symbol export for the laJ818dll library; everything else stays hidden.
#pragma once

#define LAJ818_API extern "C++" __attribute__((visibility("default")))
