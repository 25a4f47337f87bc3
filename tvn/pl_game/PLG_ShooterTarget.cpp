#include "PLG_ShooterTarget.h"
