// The help engine.
#pragma once

#include "types.h"
