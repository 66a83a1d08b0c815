// Symbol export for the platform shared library; everything else stays hidden.
#pragma once

#define PLATFORM_API __attribute__((visibility("default")))
