#pragma once
// The engine core calling GL: refused.
#include <GLES3/gl3.h>
