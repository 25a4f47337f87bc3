#include "QG_GuiSoundSet.h"

#include "QC_Hash.h"
#include "QG_SoundEngineStandIn.h"

QG_SoundEngineStandIn* QG_SoundEngineStandIn::ourInstance = nullptr;

bool QG_GuiSoundSet::Init(const char* aDown, const char* aRelease, const char* aSelect, const char* anError)
{
	const char* names[SLOT_COUNT] = {aDown, aRelease, aSelect, anError};
	for (s32 slot = 0; slot < SLOT_COUNT; ++slot)
	{
		myFileNames[slot] = names[slot];
		mySoundIds[slot] = QC_HashString(myFileNames[slot].GetText());
	}
	QG_SoundEngineStandIn* engine = QG_SoundEngineStandIn::GetInstance();
	if (!engine)
		return true;
	for (s32 slot = 0; slot < SLOT_COUNT; ++slot)
	{
		if (myFileNames[slot].IsEmpty() || engine->HasManagedSound(mySoundIds[slot]))
			continue;
		if (!engine->CreateManagedSound(mySoundIds[slot], myFileNames[slot].GetText()))
			return false;
	}
	return true;
}

void QG_GuiSoundSet::Play(s32 aSlot)
{
	QG_SoundEngineStandIn* engine = QG_SoundEngineStandIn::GetInstance();
	if (!engine || aSlot < 0 || aSlot >= SLOT_COUNT || myFileNames[aSlot].IsEmpty())
		return;
	if (!engine->HasManagedSound(mySoundIds[aSlot]) &&
		!engine->CreateManagedSound(mySoundIds[aSlot], myFileNames[aSlot].GetText()))
		return;
	engine->PlayManagedSound(mySoundIds[aSlot]);
}

void QG_GuiSoundSet::PlayDown()
{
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
	QG_SoundEngineStandIn* engine = QG_SoundEngineStandIn::GetInstance();
	for (s32 slot = 0; slot < SLOT_COUNT; ++slot)
	{
		if (engine && !myFileNames[slot].IsEmpty())
			engine->DestroyManagedSound(mySoundIds[slot]);
		myFileNames[slot].Clear();
		mySoundIds[slot] = 0;
	}
}
