#include "PLG_UnitShooterTarget.h"
