// The Windows 3.1 programming interface of the platform layer.
//
// Programs and libraries include this one header. Everything here has C
// linkage, as the system's exports had, so that a library loaded at run time
// calls the same functions the program does.
#pragma once

#include "win16/types.h"
#include "win16/user.h"
#include "win16/controls.h"
#include "win16/gdi.h"
#include "win16/kernel.h"
#include "win16/strings.h"
#include "win16/profile.h"
#include "win16/dos.h"
#include "win16/help.h"
#include "win16/mmsystem.h"
