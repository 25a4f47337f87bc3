// QS2_Utility: sounds defined in game data, kept ready to play by id (the
// name hash of the definition): each managed sound is a fixed pool of
// instances of one positional QS2_Sound. Definitions are "QS_Sound" entries,
// grouped by "QS_SoundGroup"; with delayed loading on, a definition whose id
// is not on the preload list waits until it is first played. The module also
// keeps simple file sounds under a key and creates stand-alone positional
// instances from a definition.
//
// Every operation holds the engine's sound lock for its whole work and does
// nothing (false, null) when there is no engine.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;
class QS2_SoundInstance;

namespace QS2_Utility
{
	struct ManagedSound
	{
		s32 myInstanceCount;
		QS2_SoundInstance** myInstances;
	};

	bool AddManagedSoundsFromFile(const char* aFileName);
	bool AddManagedSound(const Ice* aDefinition, u32 aCategoryKey);
	bool Play(s32 anId);
	bool PlayAtPosition(s32 anId, f32 aX, f32 aY, f32 aZ);
	bool AddFileSound(s32 aKey, const char* aFileName);
	QS2_SoundInstance* GetFirstInstance(s32 anId);
	void DestroySound(s32 anId);
	void DestroyAll();
	QS2_SoundInstance* Create3DSound(const Ice* aDefinition);
	// The managed entries and the definitions waiting for their first use.
	u32 GetManagedCount();
	u32 GetPendingCount();

	// Set by the owner around the loading of a match's sound files.
	extern bool ourDelayedLoadFlag;
	extern QC_GrowingArray<s32> ourPreloadIds;
}
