#include "PL_AIPlayerContainer.h"

