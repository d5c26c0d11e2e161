// Its own folder: no circle.
#pragma once
#include "Frame.h"
