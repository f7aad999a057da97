// The program opens the window: allowed.
#include "platform/desktop/Window.h"
