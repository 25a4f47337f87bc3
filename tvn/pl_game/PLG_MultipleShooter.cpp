#include "PLG_MultipleShooter.h"
