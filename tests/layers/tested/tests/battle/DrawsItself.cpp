// A battle test reaching into the renderer: refused.
#include "platform/desktop/DrawList.h"
