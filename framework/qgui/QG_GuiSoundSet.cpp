/*
 * Plays short feedback sounds by slot and uses two flags to keep one press from sounding twice.
 * Init stores names and ids, Play makes sure the sound exists before starting it, and PlayRelease
 * ends a press by clearing both flags.
 */
#include "QG_GuiSoundSet.h"

#include "QC_Hash.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"

bool QG_GuiSoundSet::Init(const char* aDown, const char* aRelease, const char* aSelect, const char* anError)
{
	const char* names[SLOT_COUNT] = {aDown, aRelease, aSelect, anError};
	for (s32 slot = 0; slot < SLOT_COUNT; ++slot)
	{
		// Names and ids are stored even without an engine, so Play can create the sounds once
		// there is one.
		myFileNames[slot] = names[slot];
		mySoundIds[slot] = QC_HashString(myFileNames[slot].GetText());
	}
	if (!QS2_Engine::ourEngine)
		return true;
	// A managed sound of the same id made before is kept.
	for (s32 slot = 0; slot < SLOT_COUNT; ++slot)
		if (!myFileNames[slot].IsEmpty() &&
			!QS2_Utility::AddFileSound(s32(mySoundIds[slot]), myFileNames[slot].GetText()))
			return false;
	return true;
}

void QG_GuiSoundSet::Play(s32 aSlot)
{
	if (!QS2_Engine::ourEngine || aSlot < 0 || aSlot >= SLOT_COUNT || myFileNames[aSlot].IsEmpty())
		return;
	if (!QS2_Utility::AddFileSound(s32(mySoundIds[aSlot]), myFileNames[aSlot].GetText()))
		return;
	(void)QS2_Utility::Play(s32(mySoundIds[aSlot]));
}

void QG_GuiSoundSet::PlayDown()
{
	// Down, down, release plays slot 0 once and then slot 1; the second down finds the flag set.
	if (!myReleaseSoundArmedFlag && !mySelectSoundArmedFlag)
		Play(SLOT_DOWN);
	myReleaseSoundArmedFlag = true;
}

void QG_GuiSoundSet::PlayRelease()
{
	if (myReleaseSoundArmedFlag)
		Play(SLOT_RELEASE);
	myReleaseSoundArmedFlag = false;
	mySelectSoundArmedFlag = false;
}

void QG_GuiSoundSet::PlaySelect()
{
	if (!myReleaseSoundArmedFlag && !mySelectSoundArmedFlag)
		Play(SLOT_SELECT);
	mySelectSoundArmedFlag = true;
}

void QG_GuiSoundSet::Destroy()
{
	for (s32 slot = 0; slot < SLOT_COUNT; ++slot)
	{
		// Must come before the name is cleared, since an empty name marks a slot without a sound.
		if (QS2_Engine::ourEngine && !myFileNames[slot].IsEmpty())
			QS2_Utility::DestroySound(s32(mySoundIds[slot]));
		myFileNames[slot].Clear();
		mySoundIds[slot] = 0;
	}
}
