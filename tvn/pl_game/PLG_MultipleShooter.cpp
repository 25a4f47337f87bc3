#include "PLG_MultipleShooter.h"

PLG_ShooterKinds* PLG_ShooterKinds::ourInstance = nullptr;
