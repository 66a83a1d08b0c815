// Symbol export for the dsoW3dll library; everything else stays hidden.
#pragma once

#define DSOW3_API extern "C++" __attribute__((visibility("default")))
