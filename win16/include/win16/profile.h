// Profiles: the initialisation files control.ini, win.ini and the like.
#pragma once

#include "types.h"
