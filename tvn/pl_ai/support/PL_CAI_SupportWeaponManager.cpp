#include "PL_CAI_SupportWeaponManager.h"

#include "PL_CAI_DropPodSupportWeaponManager.h"
#include "PL_CAI_RadarSupportWeaponManager.h"

void PL_CAI_SupportWeaponCooldown::Update(f32 aNow)
{
	if (myFirstUpdateFlag)
	{
		myLastUse = aNow;
		myFirstUpdateFlag = false;
	}
	if (myCoolingFlag && aNow - myLastUse > myCooldown)
	{
		myCooldownEndedFlag = true;
		myCoolingFlag = false;
	}
}

void PL_CAI_SupportWeaponCooldown::Start(f32 aNow)
{
	myCoolingFlag = true;
	myLastUse = aNow;
}
