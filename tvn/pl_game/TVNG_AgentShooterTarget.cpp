#include "TVNG_AgentShooterTarget.h"
