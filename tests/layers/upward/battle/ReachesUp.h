#pragma once
// The battle reaching into the campaign: the layer check must refuse this tree.
#include "campaign/Shop.h"
