/*
 * Holds the storage of two static service pointers, both null at start-up.
 */
#include "PLG_Shooter.h"

PLG_IShooterProjectiles* PLG_IShooterProjectiles::ourInstance = nullptr;
PLG_IWeaponWeather* PLG_IWeaponWeather::ourInstance = nullptr;
