/*
 * Turns a map's ambient sound instances into looping positional sounds, and gives a prop its own
 * constant sound. LoadAmbientInstances passes each matching instance to CreateSource, which
 * registers the definition from the sound database and then makes either a single source or a
 * banded one. A banded source observes the destruction grid, whose level reports move it from band
 * to band. Parsed band lists are kept by name hash, so sources of one type share them. Sources and
 * prop holders destroy their sound instances only while the sound engine exists.
 */
#include "PLP_SoundSources.h"

#include "Ice.h"
#include "PL3D_Render.h"
#include "PLCO_MissionInfo.h"
#include "QC_Hash.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "QC_Debug.h"
#include "PLP_UnitParts.h"
#include "TVNP_Prop.h"

#include <new>

namespace
{
	// The sound category of ambient sounds.
	constexpr u32 locAmbientCategory = 1;
	constexpr f32 locSourceFadeIn = 0.3f;
	constexpr f32 locStepFadeOut = 2.5f;
	constexpr f32 locStepFadeIn = 3.0f;
}

// PLP_AmbientSoundSource ------------------------------------------------------------

QS2_SoundInstance* PLP_AmbientSoundSource::CreateInstanceOf(s32 anId, const QC_Vector3f& aPosition)
{
	QS2_Engine* engine = QS2_Engine::ourEngine;
	if (!engine || anId == 0)
		return nullptr;
	// The managed sound's first instance serves only to reach its sound; the caller gets a
	// separate one to place and play. An id without a managed instance yields null, which is why
	// CreateSource registers the sound before it makes a source.
	QS2_SoundInstance* first = QS2_Utility::GetFirstInstance(anId);
	if (!first)
		return nullptr;
	QS2_SoundInstance* instance = engine->CreateInstance(first->mySound);
	if (!instance)
		return nullptr;
	// Doppler on, no speed shift, standing still.
	instance->myRecedingPitchFlag = true;
	instance->myPitchOffsetFlag = false;
	instance->myPitchOffset = 0.0f;
	instance->myX = aPosition.x;
	instance->myY = aPosition.y;
	instance->myZ = aPosition.z;
	return instance;
}

// A null instance leaves a silent source that keeps its name, id and position. The multi source
// passes id 0, so its base part holds no instance and only its bands sound.
PLP_AmbientSoundSource::PLP_AmbientSoundSource(s32 aName, s32 anId, const QC_Vector3f& aPosition)
	: myName(aName)
	, mySoundId(anId)
	, myPosition(aPosition)
{
	myInstance = CreateInstanceOf(anId, aPosition);
	if (myInstance)
		(void)myInstance->Play(true, locSourceFadeIn, 0);
}

PLP_AmbientSoundSource::~PLP_AmbientSoundSource()
{
	if (myInstance && QS2_Engine::ourEngine)
		myInstance->Destroy();
}

// PLP_MultiSoundSource -------------------------------------------------------

PLP_MultiSoundSource::PLP_MultiSoundSource(s32 aName, const QC_Vector3f& aPosition)
	: PLP_AmbientSoundSource(aName, 0, aPosition)
{
}

PLP_MultiSoundSource* PLP_MultiSoundSource::Create(s32 aName, const QC_Vector3f& aPosition)
{
	PLP_MultiSoundSource* source = new (std::nothrow) PLP_MultiSoundSource(aName, aPosition);
	if (source)
		(void)source->mySteps.Init(2, 1);
	return source;
}

PLP_MultiSoundSource::~PLP_MultiSoundSource()
{
	if (!QS2_Engine::ourEngine)
		return;
	for (Step& step : mySteps)
	{
		if (step.myInstance)
			step.myInstance->Destroy();
	}
}

// Bands must be added in rising threshold order, because a level change takes the first one above
// the value. A missing sound adds no band, so the next higher one covers its range: if 0.3 is lost
// from 0.3, 0.6 and 1.0, level 0.1 selects 0.6.
bool PLP_MultiSoundSource::AddStep(s32 anId, f32 aThreshold)
{
	QS2_SoundInstance* instance = CreateInstanceOf(anId, myPosition);
	if (!instance)
		return false;
	return mySteps.Add(Step{ aThreshold, instance });
}

// The threshold starts at -1, so a first level of 0 already selects a band. With bands 0.3 and
// 1.0, level 0 plays the first, 0.3 changes nothing because the comparison is strict, 0.4 moves to
// 1.0, and a later drop to 0.1 is ignored. At 1.2 no band is higher: the sound fades out, nothing
// replaces it, and the threshold stays at 1.0.
void PLP_MultiSoundSource::OnDestructionLevelChanged(f32 aValue)
{
	if (!(aValue > myCurrentThreshold))
		return;
	// The playing band fades out and the engine lets it go.
	if (myPlaying)
	{
		// The band gives up its pointer before the fade hands the instance to the engine;
		// otherwise the destructor would destroy an instance that is no longer the source's.
		for (Step& step : mySteps)
		{
			if (step.myInstance == myPlaying)
				step.myInstance = nullptr;
		}
		myPlaying->FadeOut(locStepFadeOut, true);
		myPlaying = nullptr;
	}
	for (Step& step : mySteps)
	{
		if (step.myThreshold > aValue)
		{
			myCurrentThreshold = step.myThreshold;
			myPlaying = step.myInstance;
			if (myPlaying)
				(void)myPlaying->Play(true, locStepFadeIn, 0);
			return;
		}
	}
}

// PLP_SoundSourceContainer ---------------------------------------------------

PLP_SoundSourceContainer::PLP_SoundSourceContainer(TVNO_DestructionGrid* aGrid)
	: myGrid(aGrid)
{
}

PLP_SoundSourceContainer* PLP_SoundSourceContainer::Create(TVNO_DestructionGrid* aGrid)
{
	PLP_SoundSourceContainer* container = new (std::nothrow) PLP_SoundSourceContainer(aGrid);
	if (!container)
		return nullptr;
	if (!container->mySources.Init(200, 50) || !container->myMultiSources.Init(200, 50))
	{
		delete container;
		return nullptr;
	}
	return container;
}

PLP_SoundSourceContainer::~PLP_SoundSourceContainer()
{
	for (PLP_MultiSoundSource* source : myMultiSources)
	{
		// The grid was given this source's address, so it is removed there before the delete; a
		// later level report would otherwise reach a freed object.
		if (myGrid)
			myGrid->RemoveObserver(source);
		delete source;
	}
	for (PLP_AmbientSoundSource* source : mySources)
		delete source;
}

bool PLP_SoundSourceContainer::LoadAmbientInstances(const PLCO_MissionInfo* aMission, const Ice* aDatabase)
{
	if (!aMission)
		return true;
	const Ice* tables[] = { aMission->GetSinglePlayerInstanceData(), aMission->GetMissionInstanceData(),
		aMission->GetCinematicsInstanceData() };
	for (const Ice* table : tables)
	{
		const Ice* instances = Ice::GetMember(table, "myMiscInstances", Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(instances, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* instance = Ice::GetMemberAtIndex(instances, i);
			if (!Ice::IsType(instance, "TvnedAmbientSoundInstance"))
				continue;
			const Ice* position = Ice::GetMember(instance, "myPosition", Ice::FAIL_SILENT);
			const auto coordinate = [position](const char* aName) {
				// An absent coordinate reads as 0, so an instance without a position is placed at
				// the origin and not dropped.
				return Ice::GetMember(position, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, position) : 0.0f;
			};
			const char* type = Ice::GetMember(instance, "myType", Ice::FAIL_SILENT) ? Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT) : "";
			CreateSource(QC_Vector3f(coordinate("myX"), coordinate("myY"), coordinate("myZ")), s32(Ice::GetName(instance)), aDatabase,
				QC_HashString(type ? type : ""));
		}
	}
	return true;
}

// Searches in member order and enters a group as soon as it meets one, so a match inside an
// earlier group wins over a later sibling. Groups are not matched by their own name, and a member
// with the right name but another type does not end the search.
bool PLP_SoundSourceContainer::PrivRegisterSound(const Ice* aNode, u32 aHash)
{
	const u32 count = Ice::GetNumMembers(aNode, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* member = Ice::GetMemberAtIndex(aNode, i);
		if (Ice::IsType(member, "QS_SoundGroup"))
		{
			if (PrivRegisterSound(member, aHash))
				return true;
			continue;
		}
		if (Ice::GetName(member) != aHash)
			continue;
		if (Ice::IsType(member, "QS_Sound"))
		{
			(void)QS2_Utility::AddManagedSound(member, locAmbientCategory);
			return true;
		}
		if (Ice::IsType(member, "QS_MultiSound"))
		{
			PrivRegisterMultiSound(member, aNode, aHash);
			return true;
		}
	}
	return false;
}

void PLP_SoundSourceContainer::PrivRegisterMultiSound(const Ice* aDefinition, const Ice* aHolder, u32 aHash)
{
	if (myMultiSounds.count(aHash))
		return;
	std::vector<MultiStep> steps;
	steps.reserve(2);
	const u32 count = Ice::GetNumMembers(aDefinition, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* transition = Ice::GetMemberAtIndex(aDefinition, i);
		if (!Ice::IsType(transition, "QS_MultiSoundTransition"))
			continue;
		const char* name = Ice::GetMember(transition, "mySoundName", Ice::FAIL_SILENT)
			? Ice::GetMemberValue(transition, "mySoundName", Ice::FAIL_SILENT)
			: nullptr;
		// Step sounds are looked up in the node that holds the multi sound, nested groups
		// included, not in the whole database. The step is listed even if that search fails;
		// AddStep decides later whether it becomes a band.
		const u32 hash = QC_HashString(name ? name : "");
		(void)PrivRegisterSound(aHolder, hash);
		const f32 threshold = Ice::GetMember(transition, "myTransition", Ice::FAIL_SILENT)
			? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTransition", transition)
			: 0.0f;
		steps.push_back(MultiStep{ s32(hash), threshold });
	}
	myMultiSounds.emplace(aHash, std::move(steps));
}

void PLP_SoundSourceContainer::CreateSource(const QC_Vector3f& aPosition, s32 aName, const Ice* aDatabase, u32 aType)
{
	// Registration must come first: it fills myMultiSounds, and the lookup below decides from that
	// which kind of source is made. An unknown type makes nothing.
	if (!PrivRegisterSound(aDatabase, aType))
		return;
	const auto multi = myMultiSounds.find(aType);
	if (multi == myMultiSounds.end())
	{
		(void)mySources.Add(new PLP_AmbientSoundSource(aName, s32(aType), aPosition));
		return;
	}
	PLP_MultiSoundSource* source = PLP_MultiSoundSource::Create(aName, aPosition);
	if (!source)
		return;
	// The bands are added before the source joins the grid, so a level report finds them in place.
	for (const MultiStep& step : multi->second)
		(void)source->AddStep(step.mySoundId, step.myThreshold);
	(void)myMultiSources.Add(source);
	if (myGrid)
		myGrid->AddObserver(source);
}

void PLP_SoundSourceContainer::DrawDebug() const
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (!render)
		return;
	const f32 yellow[3] = { 255.0f, 255.0f, 0.0f };
	const auto mark = [render, &yellow](const QC_Vector3f& aPosition) {
		PL3D_DebugDrawLine(render, aPosition, QC_Vector3f(aPosition.x, aPosition.y + 50.0f, aPosition.z), 1.0f, yellow, 255.0f);
	};
	for (const PLP_AmbientSoundSource* source : mySources)
		mark(source->GetSourcePosition());
	for (const PLP_MultiSoundSource* source : myMultiSources)
		mark(source->GetSourcePosition());
}

// PLP_ConstantPropSoundSource ------------------------------------------------

PLP_ConstantPropSoundSource* PLP_ConstantPropSoundSource::Create(const Ice* aNode, const TVNP_Prop& aProp)
{
	PLP_ConstantPropSoundSource* holder = new (std::nothrow) PLP_ConstantPropSoundSource();
	// Play, Stop and SetPosition check for a null instance, so a silent holder needs no special
	// handling by its user.
	if (!holder || !QS2_Engine::ourEngine)
		return holder;
	(void)PLCO_SoundDescription::Read(aNode, holder->myDescription);
	const PLCO_SoundDescription& description = holder->myDescription;
	if (description.mySound == 0)
	{
		delete holder;
		return nullptr;
	}
	const s32 node = s32(Ice::GetName(aNode));
	u32 missing = 0;
	bool noInstanceFlag = false;
	QS2_SoundInstance* instance = PLP_CreateSoundInstance(description, missing, noInstanceFlag);
	if (!instance)
	{
		if (missing != 0)
			QC_ERROR("Failed to get sound %d (%s)", node, "mySound");
		else
			QC_ERROR("Failed to get sound for template %d (%s)", node, "mySound");
		delete holder;
		return nullptr;
	}
	instance->myPitchOffsetFlag = description.mySpeedShiftFlag;
	instance->myRecedingPitchFlag = description.myDopplerShiftFlag;
	// The instance is given the address of a field inside this holder, so the holder must outlive
	// the instance's use of it; the destructor releases the instance while the description still
	// exists.
	instance->SetUserData(&holder->myDescription.myBaseFrequency);
	holder->myInstance = instance;
	const QC_Vector3f* position = aProp.GetPosition();
	if (position)
		SetPosition(holder, position->x, position->y, position->z);
	return holder;
}

void PLP_ConstantPropSoundSource::SetPosition(PLP_ConstantPropSoundSource* aHolder, f32 aX, f32 aY, f32 aZ)
{
	if (!aHolder || !aHolder->myInstance)
		return;
	aHolder->myInstance->myX = aX;
	aHolder->myInstance->myY = aY;
	aHolder->myInstance->myZ = aZ;
}

PLP_ConstantPropSoundSource::~PLP_ConstantPropSoundSource()
{
	PrivRelease();
}

void PLP_ConstantPropSoundSource::Play()
{
	if (!myInstance || myInstance->IsPlaying())
		return;
	(void)myInstance->Play(true, 0.0f, 0);
}

void PLP_ConstantPropSoundSource::Stop()
{
	if (myInstance && myInstance->IsPlaying())
		myInstance->Stop();
}

// The pointer is cleared even when the engine is already gone, so a repeated release does nothing.
void PLP_ConstantPropSoundSource::PrivRelease()
{
	if (myInstance && QS2_Engine::ourEngine)
		myInstance->Destroy();
	myInstance = nullptr;
}
