#include "tests/data/EngineStandIn.h"
