/*
 * Loads and starts sounds in slots the caller owns. Both play calls turn away a missing engine or
 * empty input before they touch the slot, so a sound already there stays; past those checks the
 * slot is released, the new sound made and then started.
 */
#include "PLP_2DAudio.h"

#include "QC_Debug.h"
#include "QS2_Engine.h"

namespace
{
	struct OverlayKind
	{
		const char* myName;
		u32 myCategory;
		bool myLoopFlag;
	};
	const OverlayKind locKinds[PLP_2DAudio::NUM_KINDS] = {
		{ "overlay::commentary.mp3", 0, false },
		{ "overlay::voip.mp3", 3, false },
		{ "overlay::music.mp3", 3, true },
	};
}

void PLP_2DAudio::Release(Slot& aSlot)
{
	// With the engine gone the instance is no longer called, just forgotten.
	if (aSlot.mySound && QS2_Engine::ourEngine)
		aSlot.mySound->Destroy();
	aSlot.mySound = nullptr;
	aSlot.myData.clear();
	aSlot.myData.shrink_to_fit();
}

bool PLP_2DAudio::PlaySound(Slot& aSlot, const char* aFileName)
{
	if (!QS2_Engine::ourEngine || !aFileName || !aFileName[0])
		return true;
	Release(aSlot);
	aSlot.mySound = QS2_Engine::CreateSoundFromFile(aFileName, 0, nullptr, 0);
	if (!aSlot.mySound)
	{
		QC_ERROR("PLP_2DAudio::PlaySound(): failed to load %s", aFileName);
		return false;
	}
	return aSlot.mySound->Play(false, 0.0f, 1);
}

bool PLP_2DAudio::PlayOverlaySound(u32 aKind, const void* someData, u32 aSize, Slot& aSlot)
{
	if (!QS2_Engine::ourEngine || !someData || aSize == 0)
		return true;
	if (aKind >= NUM_KINDS)
	{
		QC_ERROR("PLP_2DAudio::PlayOverlaySound(): overlay kind %u is not defined", aKind);
		return false;
	}
	const OverlayKind& kind = locKinds[aKind];
	Release(aSlot);
	const u8* bytes = static_cast<const u8*>(someData);
	// The slot's own copy must be in place before the sound is made from it, and stay unresized
	// while that sound lives.
	aSlot.myData.assign(bytes, bytes + aSize);
	aSlot.mySound = QS2_Engine::CreateSoundFromFile(kind.myName, kind.myCategory, aSlot.myData.data(), aSize);
	if (!aSlot.mySound)
	{
		aSlot.myData.clear();
		QC_ERROR("PLP_2DAudio::PlayOverlaySound(): failed to load '%s' from replay file", kind.myName);
		return false;
	}
	return aSlot.mySound->Play(kind.myLoopFlag, 0.0f, 1);
}
