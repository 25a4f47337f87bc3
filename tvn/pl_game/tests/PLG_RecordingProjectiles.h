// Stands in for the projectile container's support projectiles in the
// game's tests: each shell a barrage fires is written as a line and, when a
// damage is set, lands at once on every unit within the blast radius of its
// aim point, counted under the shell's report key as the projectile's hit
// would be. Publishes itself as the process's support projectiles while it
// lives.
#pragma once

#include "PLCO_SupportThing.h"
#include "PLG_Game.h"
#include "PLG_ISupportProjectiles.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"

#include <cstdio>
#include <string>
#include <vector>

class PLG_RecordingProjectiles : public PLG_ISupportProjectiles
{
public:
	PLG_RecordingProjectiles() { ourInstance = this; }
	~PLG_RecordingProjectiles() override
	{
		if (ourInstance == this)
			ourInstance = nullptr;
	}
	PLG_RecordingProjectiles(const PLG_RecordingProjectiles&) = delete;
	PLG_RecordingProjectiles& operator=(const PLG_RecordingProjectiles&) = delete;

	bool CreateSupportProjectile(const Shell& aShell) override
	{
		char line[256];
		std::snprintf(line, sizeof(line), "shell %u key %d from slot %u at (%.2f, %.2f)", aShell.mySupport ? aShell.mySupport->GetNameHash() : 0u,
			aShell.myTacticalAidId, u32(aShell.myOwnerSlot), static_cast<double>(aShell.myAim.x), static_cast<double>(aShell.myAim.z));
		myLines.push_back(line);
		PLG_Game* game = PLG_Game::GetCurrent();
		if (myDamage == 0 || !game)
			return myAcceptFlag;
		const PLG_Player* owner = game->GetPlayers().GetPlayerRecord(aShell.myOwnerSlot);
		for (PLG_UnitContainer::Iterator it; !it.IsDone(); it.Next())
		{
			PLG_Unit* unit = it.Get();
			const f32 dx = unit->myPosition.x - aShell.myAim.x;
			const f32 dz = unit->myPosition.z - aShell.myAim.z;
			if (dx * dx + dz * dz <= myRadius * myRadius)
				unit->DamageUnit(myDamage, aShell.myTacticalAidId, nullptr, owner ? owner->myPlayer : nullptr);
		}
		return myAcceptFlag;
	}

	std::vector<std::string> myLines;
	u32 myDamage = 0;
	f32 myRadius = 60.0f;
	bool myAcceptFlag = true;
};
