#pragma once
#include <Store.h>
#include "Search.h"
