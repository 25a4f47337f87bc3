#include "TVNG_MultiAgentShooterTarget.h"
