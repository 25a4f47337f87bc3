// The representation: its model, scale, visibility, fade and the part
// lists it owns.
#include "PL3D_Rep.h"

#include "PL3D_WindSource.h"
#include "TV3D_ShadowInstance.h"
#include "TV3D_UnitTrackEmitter.h"
#include "TV3D_UnitTracks.h"

#include "QR_MainObject.h"

// Keeps a model together with what follows it: a track, a wind source, a shadow and lists of
// parts. SetModel points the track and wind source at the new model, and SetVisible switches both
// along with the visible flag. Parts hold representations of their own, so deleting one
// representation runs this destructor again for each part's. The static hooks tell outside lists
// about fades and deletion, and ourLiveCount is kept by the constructors and destructor.
PL3D_Rep::PL3D_Rep()
{
	++ourLiveCount;
}

PL3D_Rep::PL3D_Rep(Kind aKind) : myKind(aKind)
{
	++ourLiveCount;
}

PL3D_Rep::~PL3D_Rep()
{
	// Out of the world's lists first, so nothing walks a representation
	// that is half gone.
	if (ourUnregisterHook)
		ourUnregisterHook(this);
	// The track reads the model: it goes with the representation.
	if (myTrack && TV3D_UnitTracks::ourInstance)
		TV3D_UnitTracks::ourInstance->RemoveEmitter(myTrack);
	myTrack = nullptr;
	// The wind source leaves with the model it follows.
	delete myWindSource;
	myWindSource = nullptr;
	if (myWreckParts)
	{
		for (PL3D_WreckFx* part : myWreckParts->myParts)
		{
			// The record and its representation are separate allocations, and an entry may be
			// null.
			if (part)
				delete part->myRep;
			delete part;
		}
		delete myWreckParts;
	}
	if (myAddons)
	{
		for (PL3D_AddonEntry& entry : myAddons->myEntries)
			delete entry.myRep;
		delete myAddons;
	}
	if (mySlots)
	{
		for (PL3D_SlotPart& part : mySlots->myParts)
			delete part.myRep;
		delete mySlots;
	}
	delete myMotionRecords;
	delete myShadowInstance;
	delete myModel;
	--ourLiveCount;
}

void PL3D_Rep::SetModel(QR_MainObject* aModel)
{
	// Setting the held model again must not delete it.
	if (aModel == myModel)
		return;
	delete myModel;
	myModel = aModel;
	if (myTrack)
		myTrack->myModel = aModel;
	if (myWindSource)
		myWindSource->SetModel(aModel);
}

void PL3D_Rep::SetAnimationState(u32 anId, f32 aTime)
{
	// Recorded even without a model, and whatever the play call returns.
	myState = anId;
	myStateTime = aTime;
	if (myModel)
		(void)myModel->PlayAnimationAtTime(anId, aTime, -1, false, true);
}

bool PL3D_Rep::SetScale(const f32 (&aScale)[3])
{
	// Written as a negated test so that NaN is refused too; the old scale then stays whole.
	if (!(aScale[0] > 0.0f && aScale[1] > 0.0f && aScale[2] > 0.0f))
		return false;
	for (s32 i = 0; i < 3; ++i)
		myScale[i] = aScale[i];
	return true;
}

bool PL3D_Rep::HasUnitScale() const
{
	return myScale[0] == 1.0f && myScale[1] == 1.0f && myScale[2] == 1.0f;
}

void PL3D_Rep::SetShadowInstance(TV3D_ShadowInstance* anInstance)
{
	if (anInstance == myShadowInstance)
		return;
	delete myShadowInstance;
	myShadowInstance = anInstance;
}

void PL3D_Rep::SetVisible(bool aVisibleFlag)
{
	myVisibleFlag = aVisibleFlag;
	SetTrackEnabled(aVisibleFlag);
	if (myWindSource)
		myWindSource->SetSwitchedOff(!aVisibleFlag);
}

void PL3D_Rep::SetTrackEnabled(bool anEnabledFlag)
{
	myTrackEnabledFlag = anEnabledFlag;
	// The flag above is kept even when there is no track to switch.
	if (!myTrack)
		return;
	if (anEnabledFlag)
		myTrack->Start();
	else
		myTrack->Stop();
}

void PL3D_Rep::FadeOut(f32 aSpeed)
{
	// Either sign fades out: 0.5 and -0.5 both give -0.5, and 0 becomes -1 below.
	myFadeSpeed = aSpeed < 0.0f ? aSpeed : -aSpeed;
	if (myFadeSpeed == 0.0f)
		myFadeSpeed = -1.0f;
	if (ourFadeOutHook)
		ourFadeOutHook(this);
}

u32 PL3D_Rep::GetAlpha() const
{
	// Alpha is the colour's top byte: 0x80FFFFFF gives 128.
	return myModel ? myModel->myColor >> 24 : 255u;
}

void PL3D_Rep::UpdateVisible()
{
	if (!myModel)
		return;
	if (HasUnitScale())
	{
		if (GetAlpha() != 0)
			myModel->Update(myModel->myMatrix, true);
	}
	else
		myModel->UpdateScaled(myScale);
}

void PL3D_Rep::UpdateHidden()
{
	if (myModel)
		myModel->UpdateEmitters();
}

void PL3D_Rep::RefreshFlags()
{
	if (myModel)
		myFlags |= FLAG_ACTIVE;
	else
		myFlags &= ~u32(FLAG_ACTIVE);
}

PL3D_WreckPartList* PL3D_Rep::CreateWreckParts()
{
	// A repeated call returns the same list, with the parts already in it.
	if (!myWreckParts)
		myWreckParts = new PL3D_WreckPartList();
	return myWreckParts;
}

PL3D_AddonList* PL3D_Rep::CreateAddons()
{
	if (!myAddons)
		myAddons = new PL3D_AddonList();
	return myAddons;
}

PL3D_SlotList* PL3D_Rep::CreateSlots()
{
	if (!mySlots)
		mySlots = new PL3D_SlotList();
	return mySlots;
}
