// A battle test looking at what the renderer draws of it: allowed.
#include "platform/desktop/DrawList.h"
