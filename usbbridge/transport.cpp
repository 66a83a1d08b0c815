#include "usbbridge/transport.h"
