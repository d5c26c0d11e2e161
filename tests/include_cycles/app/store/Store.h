// A store that reaches up to the link, which includes it back.
#pragma once
#include "Frame.h"
