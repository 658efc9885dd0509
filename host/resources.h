// The resource folder is found by the platform layer, for every program alike.
#pragma once

#include "platform/resources.h"
