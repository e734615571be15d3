#pragma once
#include "../core/Math.h"
