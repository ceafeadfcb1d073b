// All of the host's geometry.
#pragma once
#include "ge/geangles.h"
#include "ge/getol.h"
#include "ge/gepnt2d.h"
#include "ge/gepnt3d.h"
#include "ge/gevec3d.h"
#include "ge/gemat3d.h"
#include "ge/gelinear3d.h"
#include "ge/gearc3d.h"
#include "ge/gearrays.h"
