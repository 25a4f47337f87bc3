#include "PLG_PositionShooterTarget.h"
