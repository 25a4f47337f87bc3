/*
 * Builds a client unit from its type's data and keeps its presentation in step with what the
 * simulation reports. Create fills the fields, then Infest makes the visual rep and turns the
 * type's parasite entries into parts or plain values. From then on ApplyFrame brings movement and
 * aim, SetHealth and SetState bring events, and Update advances the model, the parts and the
 * timers once a frame. The unit owns the parts in myParasites, and fields such as myMover and
 * myMultipleShooter merely point into that list. Hiding is counted in myHideCount, so every hide
 * needs its matching show.
 */
#include "PLP_Unit.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_UnitType.h"
#include "PLP_CopterMover.h"
#include "PLP_InfantryMover.h"
#include "PLP_BridgeLayer.h"
#include "PLP_Container.h"
#include "PLP_CoverMap.h"
#include "PLP_AnimationTable.h"
#include "PLP_Mover.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Shooter.h"
#include "PLP_UnitParts.h"
#include "PLP_UnitEffects.h"
#include "PLP_Stealth.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_UnitContainer.h"
#include "TV3D_WaterTrail.h"
#include "PLP_UnitRelations.h"
#include "PLP_VisualRep.h"
#include "TVNP_SpringMover.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "QS2_Engine.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "TVNO_State.h"
#include "TVNO_StateManager.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// The view's own sequence: the simulation's must not move.
	QC_Rand15Sequence locRandom;

	f32 locUnitFloat(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode);
	}
	s32 locInt(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode);
	}
	bool locIs(const Ice* aNode, const char* aName)
	{
		return Ice::GetType(aNode) == QC_HashString(aName);
	}

	// The mover kinds of the type data and their (path type, mover class).
	enum MoverMaker
	{
		MAKER_SPRING,
		MAKER_INFANTRY,
		MAKER_COPTER,
		MAKER_SCRIPT, // its path type from its "myPathType" text
	};
	struct MoverKind
	{
		const char* myName;
		s32 myPathType;
		s32 myMoverClass;
		MoverMaker myMaker;
		bool myKeptFlag; // kept as the unit's mover
		bool myDataFlag; // made from the entry, with its "mySpeed"
	};
	// The two NonMover rows have both flags false: their mover joins the parasite list, but it
	// does not become myMover and the speed is set to 0. A unit left without myMover has its model
	// placed by ApplyFrame. The -1 path type of the script row is never used, because Infest reads
	// that one from the entry's text.
	const MoverKind locMoverKinds[] = {
		{ "AmphibiousTankMover", 2, 2, MAKER_SPRING, true, true },
		{ "TankMover", 1, 1, MAKER_SPRING, true, true },
		{ "VehicleMover", 1, 1, MAKER_SPRING, true, true },
		{ "SteeringMover", 4, 1, MAKER_SPRING, true, true },
		{ "TankNonMover", 1, 1, MAKER_SPRING, false, false },
		{ "InfantryMover", 0, 0, MAKER_INFANTRY, true, true },
		{ "InfantryNonMover", 0, 0, MAKER_INFANTRY, false, false },
		{ "CopterMover", 3, -1, MAKER_COPTER, true, true },
		{ "PythonMover", -1, 0, MAKER_SCRIPT, true, true },
	};

	// The mover of a kind; null when it cannot be made. A script mover
	// without the client script host is no failure: aMissingFlag is set and
	// the unit's frames place its model.
	PLP_Mover* locMakeMover(PLP_Unit& aUnit, const MoverKind& aKind, const Ice* anEntry, bool& aMissingFlag)
	{
		// The flag lets the caller tell two kinds of null apart: with it set the mover is
		// postponed to CreateWaitingScriptMover, without it the null is a failure that makes
		// Infest fail the unit.
		aMissingFlag = false;
		switch (aKind.myMaker)
		{
		case MAKER_SPRING: return TVNP_SpringMover::Create(aUnit, aKind.myDataFlag ? anEntry : nullptr);
		case MAKER_INFANTRY: return PLP_InfantryMover::Create(aUnit);
		case MAKER_COPTER: return PLP_CopterMover::Create(aUnit, anEntry);
		case MAKER_SCRIPT: break;
		}
		aMissingFlag = !PLP_Mover::ourScriptMoverFactory;
		return aMissingFlag ? nullptr : PLP_Mover::ourScriptMoverFactory(aUnit, anEntry);
	}
}

PLP_Unit::PLP_Unit(u32 aPersistentId)
	: PLCO_Persistent<PLP_Unit>(aPersistentId)
{
}

// The caller owns the returned unit. Null means that there was no type or that Infest failed. The
// order of the steps matters: SetPosition and UpdateExperienceLevel read fields filled in above
// them, and Infest reads nearly all of them.
PLP_Unit* PLP_Unit::Create(const CreateInfo& anInfo)
{
	if (!anInfo.myType)
		return nullptr;
	PLCO_UnitType& type = *anInfo.myType;
	// This has to happen before the type's collision object is copied into the unit below, or a
	// type without a shape would leave the unit without one.
	type.MakeCollisionSphereIfNone();
	// The persistent id: the key, or one above the highest of the live units.
	u32 persistentId = anInfo.myPersistenceKey;
	// With live units 3 and 7 the new unit gets 8. Without a current container, or with an empty
	// one, it gets 1.
	if (persistentId == 0)
	{
		u32 highest = 0;
		if (const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent())
			table->ForEach([&](const PLP_Unit& aUnit) { highest = std::max(highest, aUnit.GetPersistentId()); });
		persistentId = highest + 1;
	}
	PLP_Unit* unit = new PLP_Unit(persistentId);
	unit->myCollision.SetObject(type.GetCollision().GetObject());
	unit->myId = anInfo.myId;
	unit->myUnitType = anInfo.myType;
	unit->myOwner = anInfo.myOwner;
	unit->myTeam = anInfo.myTeam;
	unit->myPreviousTeam = anInfo.myTeam;
	unit->mySquadId = anInfo.mySquadId;
	unit->myFortificationId = anInfo.myFortificationId;
	unit->myDirectFirePlayerSlot = anInfo.myDirectFirePlayerSlot;
	unit->myIsReplacementUnitFlag = anInfo.myIsReplacementUnitFlag;
	unit->myLocalPlayerRecord = anInfo.myLocalPlayer;
	unit->myRelations = anInfo.myRelations;
	unit->mySquads = anInfo.mySquads;
	unit->myEffectContainer = anInfo.myEffects;
	unit->myUnitFeedback = anInfo.myUnitFeedback;
	unit->myAnimationTable = anInfo.myAnimationTable;
	unit->myHealth = anInfo.myHealth;
	unit->myFireBehaviour = anInfo.myFireBehaviour;
	unit->myExperience = anInfo.myExperience;
	unit->myMaintenance = type.GetMaintenance();
	const f32 now = QI_Time::ourCurrentTime;
	// Spreads the units over ten seconds by their id: unit 27 gets a time 7 s from now, unit 30
	// gets the present time.
	unit->myStaggerTime = now + f32(anInfo.myId % 10);
	unit->mySpeedSampleTime = now;
	unit->myHeading = anInfo.myHeading;
	unit->myAimHeading = anInfo.myHeading;
	// All remembered positions start at the same point, so that the first frame does not see a
	// jump from the origin.
	unit->myPosition = anInfo.myPosition;
	unit->myPreviousPosition = anInfo.myPosition;
	unit->myPrePreviousPosition = anInfo.myPosition;
	unit->myMoveTarget = anInfo.myPosition;
	unit->myTrailOldPosition = anInfo.myPosition;
	unit->myTrailPreviousPosition = anInfo.myPosition;
	unit->myTrailPosition = anInfo.myPosition;
	unit->mySpawnHighlightTime = anInfo.myIsReplacementUnitFlag ? 0.0f : 6.0f;
	// Builds the orientation from myHeading and places the collision shape, so both the heading
	// and the collision object must be set by now.
	unit->SetPosition(anInfo.myPosition);
	unit->UpdateExperienceLevel();
	unit->myParasites.Init(4, 4);
	unit->myQueuedOrders.Init(MAX_QUEUED_ORDERS, MAX_QUEUED_ORDERS);
	// A new unit starts with one hide on the count, which SetVisible takes off when the unit
	// changes to visible.
	unit->myHideCount = 1;
	(void)unit->AddMemoryMember("myMoveTarget", &unit->myMoveTarget);
	(void)unit->LoadMembers();
	// The destructor frees whatever parts Infest had added before it failed, so a half-built unit
	// needs no other cleanup.
	if (!unit->Infest())
	{
		delete unit;
		return nullptr;
	}
	return unit;
}

PLP_Unit::~PLP_Unit()
{
	// The match that owned the unit's states may be gone already (the play
	// mode ends the match before the view): its states went with it.
	if (TVNO_StateManager::GetInstance() != myStateManager)
		myState = nullptr;
	myWaterTrail.reset();
	// The drop models still hanging at the carrier end with it.
	for (const DropModel& drop : mySplineDropModels)
	{
		if (myEffectContainer && myEffectContainer->GetGenericModelRep(drop.myModel))
			myEffectContainer->EndGenericModel(drop.myModel, 0.0f);
	}
	mySplineDropModels.clear();
	myCarriedModels.clear();
	ClearQueuedOrders();
	// The parts go newest first, the reverse of the order in which Infest added them, and before
	// the visual rep, which was made ahead of them all.
	for (s32 i = myParasites.Count() - 1; i >= 0; --i)
		delete myParasites[i];
	(void)myParasites.SetSize(0);
	// The repair part is not in myParasites, so the loop above does not free it.
	delete myRepair;
	myRepair = nullptr;
	PLP_CoverMap::ReleasePoint(myCoverPoint, nullptr);
	// The unit's voices go with it.
	for (QS2_SoundInstance* voice : { myVoiceState.myVoice, myVoiceState.myChatter })
	{
		if (voice && QS2_Engine::ourEngine)
			voice->Destroy();
	}
	myVoiceState.myVoice = nullptr;
	myVoiceState.myChatter = nullptr;
	myVisualRep.reset();
}

bool PLP_Unit::InitVisualRep()
{
	if (ourFailVisualRepFlag)
		return false;
	myVisualRep.reset(PLP_VisualRep::Create(*this, myUnitType->GetRep()));
	if (!myVisualRep)
		return false;
	myHasPhysicalBodyFlag = myVisualRep->GetPhysRep() != nullptr;
	return true;
}

void PLP_Unit::PrivAddParasite(PLP_UnitParasite* aPart)
{
	(void)myParasites.Add(aPart);
}

// Walks the parasite entries in data order. A part that is required but cannot be made returns
// false at once, and Create then deletes the unit. Entries of an unknown type are passed over. The
// visual rep is made first, and the parts are only initialised after the last entry.
bool PLP_Unit::Infest()
{
	const PLCO_UnitType& type = *myUnitType;
	if (!InitVisualRep())
	{
		QC_ERROR("failed to create visualrep for unit of type %d", type.GetIndex());
		return false;
	}
	const Ice* parasites = type.GetParasites();
	const u32 count = Ice::GetNumMembers(parasites, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(parasites, i);
		if (locIs(entry, "Squad"))
		{
			// The squad is looked at before SetSquadData, which would make it when absent. The
			// unit becomes leader when its squad does not exist yet or has no leader, and also
			// when there is no squad container at all.
			PLP_PredefinedSquad* squad = mySquads ? mySquads->GetSquad(mySquadId) : nullptr;
			if (!squad || !squad->HasLeader())
				mySquadLeaderFlag = true;
			if (mySquads && !mySquads->SetSquadData(mySquadId, entry, type.GetIndex()))
				return false;
			continue;
		}
		// Marks the entry as handled even when its script mover has to wait, so that it does not
		// run on into the part kinds below.
		bool moverFlag = false;
		for (const MoverKind& kind : locMoverKinds)
		{
			if (!locIs(entry, kind.myName))
				continue;
			moverFlag = true;
			bool missingFlag = false;
			PLP_Mover* mover = locMakeMover(*this, kind, entry, missingFlag);
			// Speed, mover class and path type are overwritten by each mover entry, so with
			// several of them the last one's values stand.
			mySpeed = kind.myDataFlag ? locUnitFloat(entry, "mySpeed") : 0.0f;
			myMoverClass = kind.myMoverClass;
			if (kind.myMaker != MAKER_SCRIPT)
				myPathType = kind.myPathType;
			else
			{
				// The position in this list is the path type and must agree with the numbers in
				// locMoverKinds: "HELICOPTERS" gives 3 as CopterMover has, "STEERING_VEHICLES"
				// gives 4 as SteeringMover has. A missing or unknown text leaves myPathType as it
				// was.
				static const char* const pathNames[] = { "INFANTRY", "VEHICLES", "AMPHIBIANS", "HELICOPTERS", "STEERING_VEHICLES" };
				const char* text = Ice::GetMemberValue(entry, "myPathType", Ice::FAIL_SILENT);
				for (s32 k = 0; text && k < 5; ++k)
					if (std::strcmp(text, pathNames[k]) == 0)
						myPathType = k;
			}
			if (missingFlag)
			{
				// Only the pointer to the entry is kept, so the type's data must stay loaded until
				// CreateWaitingScriptMover has used it.
				myWaitingScriptMover = entry;
				myWaitingScriptMoverKeptFlag = kind.myKeptFlag;
				continue;
			}
			if (!mover)
			{
				if (kind.myKeptFlag)
					QC_ERROR("PLP_Unit::Infest(): failed to create mover for unit of type %d", type.GetIndex());
				return false;
			}
			PrivAddParasite(mover);
			if (kind.myKeptFlag)
			{
				myMover = mover;
				// This mover now fills the role, so a script mover still waiting from an earlier
				// entry will be added as a part without replacing it.
				myWaitingScriptMoverKeptFlag = false;
			}
		}
		if (moverFlag)
			continue;
		if (locIs(entry, "TankDirectControlMover") || locIs(entry, "VehicleDirectControlMover")
			|| locIs(entry, "CopterDirectControlMover") || locIs(entry, "InfantryDirectControlMover"))
			myDirectControlSpeed = locUnitFloat(entry, "mySpeed");
		else if (locIs(entry, "MultipleShooter"))
		{
			// A second weapon set of the type is ignored.
			if (myMultipleShooter)
				continue;
			myHasMultipleShooterFlag = true;
			myMultipleShooter = PLP_MultipleShooter::Create(*this, myEffectContainer, entry);
			if (!myMultipleShooter)
				return false;
			PrivAddParasite(myMultipleShooter);
		}
		else if (locIs(entry, "Container") || locIs(entry, "ControlPointContainer"))
		{
			myHasContainerFlag = true;
			PLP_Container* container = locIs(entry, "Container") ? PLP_Container::Create(entry, *this)
																 : PLP_ControlPointContainer::Create(*this, entry);
			// The first container entry is the one myContainer points to. A later one still joins
			// the list, where it is updated and deleted with the others.
			if (!myContainer)
				myContainer = container;
			PrivAddParasite(container);
		}
		else if (locIs(entry, "SpecialAbility"))
		{
			// Without the client game objects' maker the unit has no
			// abilities; an entry the maker refuses fails the unit.
			if (!ourSpecialAbilityFactory)
				continue;
			PLP_UnitParasite* abilities = ourSpecialAbilityFactory(entry, *this);
			if (!abilities)
			{
				QC_ERROR("PLP_Unit::Infest(): failed to create TVNG_SpecialAbility");
				return false;
			}
			// A second entry's part is made and thrown away again, so an entry the maker refuses
			// fails the unit even when the unit already has its abilities.
			if (mySpecialAbility)
				delete abilities;
			else
			{
				mySpecialAbility = abilities;
				PrivAddParasite(abilities);
			}
		}
		else if (locIs(entry, "Containable"))
			myContainableType = locInt(entry, "myContainableType") + 1;
		else if (locIs(entry, "CPC_Containable"))
		{
			// Stored one higher than in the data, like myContainableType above, so that 0 is left
			// to mean that the unit has no such entry: type 0 in the data becomes 1 here.
			myCPCContainableType = locInt(entry, "myCPC_ContainableType") + 1;
			const char* slot = Ice::GetMemberValue(entry, "myPrefferedCPC_SlotType", Ice::FAIL_SILENT);
			myPreferredCPCSlotHash = QC_HashString(slot ? slot : "");
		}
		else if (locIs(entry, "Resident"))
			myIsResidentFlag = true;
		else if (locIs(entry, "Landable"))
			myIsLandableFlag = true;
		else if (locIs(entry, "Blower"))
		{
			myHasBlowerFlag = true;
			PrivAddParasite(PLP_Blower::Create(*this));
		}
		else if (locIs(entry, "Repairer"))
		{
			myIsRepairerFlag = true;
			// A later Repairer entry replaces the earlier part, which nothing else would free. As
			// it stays out of myParasites, the Init, Update and ShiftTimes loops over that list do
			// not reach it.
			delete myRepair;
			myRepair = PLP_Repair::Create(entry, *this);
		}
		else if (locIs(entry, "BridgeLayer"))
		{
			myIsBridgeLayerFlag = true;
			myBridgeLayer = PLP_BridgeLayer::Create(entry, *this);
			if (!myBridgeLayer)
			{
				QC_ERROR("PLP_Unit::Infest(): failed to create bridgelayer for unit of type %d", type.GetIndex());
				return false;
			}
			PrivAddParasite(myBridgeLayer);
		}
		else if (locIs(entry, "DirectFireMode_Parasite"))
		{
			myHasDirectFireModeFlag = true;
			myDirectFireMode = TVNP_DirectFireModeParasite::Create(*this, entry);
			if (!myDirectFireMode)
			{
				QC_ERROR("PLP_BridgeLayer::Infest(): failed to create myDirectFireControlParasite for unit of type %d", type.GetIndex());
				return false;
			}
			PrivAddParasite(myDirectFireMode);
		}
		else if (locIs(entry, "EngineSoundSource"))
		{
			myEngineSoundSource = PLP_EngineSoundSource::Create(entry, *this);
			if (!myEngineSoundSource)
			{
				QC_ERROR("PLP_Unit::Infest(): failed to create enginesoundsource for unit of type %d", type.GetIndex());
				return false;
			}
			PrivAddParasite(myEngineSoundSource);
		}
		else if (locIs(entry, "AimerSoundSource"))
		{
			myAimerSoundSource = PLP_AimerSoundSource::Create(*this, entry);
			if (!myAimerSoundSource)
			{
				QC_ERROR("PLP_Unit::Infest(): failed to create aimersoundsource for unit of type %d", type.GetIndex());
				return false;
			}
			PrivAddParasite(myAimerSoundSource);
		}
		else if (locIs(entry, "Stealth"))
		{
			myStealth = new PLP_Stealth(*this, locUnitFloat(entry, "myRange"), locUnitFloat(entry, "myForestIncrease"),
				locUnitFloat(entry, "myBuildingIncrease"), locUnitFloat(entry, "myFireingDecrease"),
				locUnitFloat(entry, "myFireingDecreaseFallOffTime"));
			PrivAddParasite(myStealth);
		}
		else if (locIs(entry, "Armor"))
		{
			// Four values of the data fill six slots: the side armour goes into 1 and 2 and the
			// top and bottom armour into 4 and 5, with the front in 0 and the back in 3.
			const char* names[6] = { "myFrontArmor", "mySideArmor", "mySideArmor", "myBackArmor", "myTopBottomArmor", "myTopBottomArmor" };
			for (s32 k = 0; k < 6; ++k)
				myArmor[k] = locUnitFloat(entry, names[k]);
		}
		else if (locIs(entry, "Seer"))
		{
			myViewRange = std::max(locUnitFloat(entry, "myViewRange"), locUnitFloat(entry, "myPerceptionRange"));
			myEyeHeight = locUnitFloat(entry, "myEyeHeight");
		}
	}
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* root = directory ? directory->GetDataRoot() : nullptr;
	// The common modifier is applied once, after the last mover entry has set the speed and before
	// any part's Init, so that Init sees the final value. myDirectControlSpeed is not scaled.
	mySpeed *= Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "mySpecialSpeedModifier.myMoverSpeedModifier", root);
	// Initialising in a second pass means that a part's Init finds all the other parts in place,
	// whatever the order of the entries.
	for (PLP_UnitParasite* part : myParasites)
		part->Init(true);
	return true;
}

// Makes the script mover that Infest had to put off. While the factory is still missing it returns
// false and keeps the entry, so it can be called again. Speed, mover class and path type were
// already set by Infest.
bool PLP_Unit::CreateWaitingScriptMover()
{
	if (!myWaitingScriptMover || !PLP_Mover::ourScriptMoverFactory)
		return false;
	const Ice* entry = myWaitingScriptMover;
	// Cleared before the attempt, so a mover that cannot be made is reported once and not tried
	// again.
	myWaitingScriptMover = nullptr;
	PLP_Mover* mover = PLP_Mover::ourScriptMoverFactory(*this, entry);
	if (!mover)
	{
		QC_ERROR("PLP_Unit::Infest(): failed to create mover for unit of type %d", myUnitType->GetIndex());
		return false;
	}
	PrivAddParasite(mover);
	if (myWaitingScriptMoverKeptFlag)
		myMover = mover;
	// The Init pass of Infest is long over, so a part added this late has to be initialised here.
	mover->Init(true);
	return true;
}

// The level is the index of the first limit above the experience. With limits 10, 50 and 200, an
// experience of 60 gives level 2, and exactly 50 gives 2 as well, because a limit that is reached
// counts as passed. Beyond the last limit the unit stays at the highest level, here also 2. At
// most five limits are looked at, and with none or one the level is 0.
void PLP_Unit::UpdateExperienceLevel()
{
	const PLCO_ExperienceLevels& levels = myUnitType->GetExperienceLevels();
	const s32 count = s32(std::min<u32>(levels.GetCount(), 5));
	for (s32 i = 0; i < count; ++i)
	{
		if (f32(u32(levels.GetExperienceLimit(i))) > myExperience)
		{
			myExperienceLevel = i;
			return;
		}
	}
	myExperienceLevel = count >= 2 ? count - 1 : 0;
}

f32 PLP_Unit::GetRadius() const
{
	return myUnitType->GetRadius();
}

QC_Vector3f PLP_Unit::GetHalfExtents() const
{
	const f32 r = GetRadius();
	return QC_Vector3f(r, r, r);
}

// Takes the heading from myHeading, so a caller that changes both must set the heading first, as
// ApplyFrame does. Row 2 of the matrix becomes the forward direction (sin, 0, cos): heading 0
// gives (0, 0, 1) and a quarter turn gives (1, 0, 0).
void PLP_Unit::SetPosition(const QC_Vector3f& aPosition)
{
	myPosition = aPosition;
	// While the unit is held back the anchor stays at the last place it had before.
	if (!IsHeldBack())
		myAnchorPosition = aPosition;
	myOrientation.SetIdentity();
	const f32 s = std::sin(myHeading);
	const f32 c = std::cos(myHeading);
	myOrientation.m[0][0] = c;
	myOrientation.m[0][2] = -s;
	myOrientation.m[2][0] = s;
	myOrientation.m[2][2] = c;
	myCollision.SetTransform(myOrientation);
	myCollision.SetPosition(aPosition);
}

bool PLP_Unit::IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit, QC_Vector3f& aNormal) const
{
	return myCollision.IntersectSegment(aStart, anEnd, aHit, aNormal);
}

// Takes over one simulation frame. The aim records are read only when the count is above 0 and the
// unit has a weapon set, so the pointer may be null for a count of 0.
void PLP_Unit::ApplyFrame(const QC_Vector3f& aPosition, f32 aHeading, f32 anAimHeading, f32 aFrameValueA, f32 aFrameValueB,
	u32 aShooterCount, const PLCO_AimRecord* someAimRecords)
{
	myPrePreviousPosition = myPreviousPosition;
	myPreviousPosition = myPosition;
	const f32 now = QI_Time::ourCurrentTime;
	// Moving 3 units in 0.2 s gives a speed of 15. A second frame at the same clock time keeps the
	// old speed, which avoids dividing by zero, while an unchanged position always gives 0.
	if (aPosition == myPosition)
		myFrameSpeed = 0.0f;
	else if (now > mySpeedSampleTime)
		myFrameSpeed = (aPosition - myPosition).Length() / (now - mySpeedSampleTime);
	mySpeedSampleTime = now;
	myHeading = aHeading;
	SetPosition(aPosition);
	myAimHeading = anAimHeading;
	myFrameValueA = aFrameValueA;
	myFrameValueB = aFrameValueB;
	// Without a mover nothing else here places the model, so it is set directly on the frame's
	// position, upright and turned by the heading alone.
	if (!myMover && myVisualRep)
	{
		const f32 position[3] = { myPosition.x, myPosition.y, myPosition.z };
		myVisualRep->SetPosition(position);
		myVisualRep->SetOrientationHPB(myHeading, 0.0f, 0.0f);
	}
	if (myMultipleShooter && aShooterCount > 0)
		myMultipleShooter->ApplyFrames(someAimRecords, aShooterCount);
}

f32 PLP_Unit::GetReloadProgress() const
{
	return myMultipleShooter ? myMultipleShooter->GetReloadFraction() : 0.0f;
}

// The three results are written only when it returns true, which needs a current shooter with
// current ammunition. The distance is measured from the unit's position and not from the muzzle.
// The reach includes the weather's factor: a range of 100 at factor 0.8 gives 80, and a factor of
// 0 or less counts as 1.
bool PLP_Unit::GetShotEstimate(const QC_Vector3f& aPoint, f32& aSpread, f32& aDistance, f32& aReach) const
{
	const PLP_Shooter* shooter = myMultipleShooter ? myMultipleShooter->GetCurrentShooter() : nullptr;
	const PLP_Shooter::AmmoType* ammo = shooter ? shooter->GetCurrentAmmo() : nullptr;
	if (!ammo)
		return false;
	aSpread = shooter->GetSpread(aPoint);
	aDistance = (aPoint - myPosition).Length();
	const f32 f = PLP_Shooter::ourWeaponRangeFactor > 0.0f ? PLP_Shooter::ourWeaponRangeFactor : 1.0f;
	aReach = ammo->myMaxRange * f;
	return true;
}

QC_Vector3f PLP_Unit::GetFirePosition() const
{
	const PLP_Shooter* shooter = myMultipleShooter ? myMultipleShooter->GetCurrentShooter() : nullptr;
	return shooter ? shooter->GetFirePosition() : myPosition;
}

// Without a current shooter the result is the zero vector, not a direction, so a caller must not
// normalise it unchecked.
QC_Vector3f PLP_Unit::GetAimDirection() const
{
	const PLP_Shooter* shooter = myMultipleShooter ? myMultipleShooter->GetCurrentShooter() : nullptr;
	return shooter ? shooter->GetAimDirection() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

// An index with bit 0x80 set, or one past the last shooter, is ignored and the present selection
// stays.
void PLP_Unit::SelectShooter(u32 anIndex)
{
	if ((anIndex & 0x80u) || !myMultipleShooter || anIndex >= u32(myMultipleShooter->GetShooterCount()))
		return;
	myMultipleShooter->SelectShooter(s32(anIndex));
}

// Everything that depends on the change compares aHealth with the old myHealth, so myHealth must
// not be assigned before the end. The damage look is updated after that, when the new value can be
// read.
void PLP_Unit::SetHealth(s32 aHealth, s32 aHitDirection, bool aReportFlag)
{
	const s32 maximum = myUnitType->GetHealth();
	const f32 now = QI_Time::ourCurrentTime;
	if (aHealth < myHealth)
	{
		const s32 loss = myHealth - aHealth;
		if (myUnitFeedback)
		{
			myUnitFeedback->MarkCombat(myPosition);
			// Only a loss above a twentieth of the maximum is spoken about: for a unit of 400 a
			// loss of 20 stays silent and 21 does not. A unit that dies of the hit says nothing.
			if (f32(loss) > 0.05f * f32(maximum) && aHealth > 0)
			{
				// A unit held by a carrier or a building keeps quiet; near
				// the camera any unit hit hard may say so.
				if (IsLocalPlayers() && !GetContainerOf() && myBuildingId == NO_BUILDING)
					myUnitFeedback->PlayUnderFireFeedback(*this, myAttackerCombinedType);
				myUnitFeedback->PlayUnderFireChatter(*this);
			}
		}
		myHitFlashFlag = true;
		myHitFlashStart = now;
		myHitFlashDuration = 2.0f;
		if (aHealth > 0)
		{
			// A hundredth of the loss is the strength of the push. A loss of 30 gives 0.3 and
			// moves nothing, 60 gives 0.6, and from 400 on it stays at 4.
			f32 strength = f32(myHealth - aHealth) * 0.01f;
			if (strength > 0.4f)
			{
				strength = std::min(strength, 4.0f);
				if (myMover)
				{
					f32 offset = 0.0f;
					// The offsets are added to the unit's heading and give the way it is pushed.
					// At heading 0, direction 0 pushes it backwards to about (0, 0, -1), direction
					// 3 forwards to (0, 0, 1), and 1 and 2 sideways. An unknown direction takes a
					// random angle of the full turn.
					switch (aHitDirection)
					{
					case 0: offset = 3.1415f; break;
					case 1: offset = 1.57075f; break;
					case 2: offset = 4.71225f; break;
					case 3: offset = 0.0f; break;
					default: offset = f32(locRandom.Next()) / 32768.0f * 6.283f; break;
					}
					const f32 a = myHeading + offset;
					myMover->ApplyHit(QC_Vector3f(std::sin(a), 0.0f, std::cos(a)), strength);
				}
			}
		}
		myWasHitFlag = true;
		myHitDirection = aHitDirection;
		if (aReportFlag && now > myDamageReportTime)
			myDamageReportTime = now + 30.0f;
	}
	// A carrier falling to a quarter of its health: the squad of the first
	// unit aboard calls to get out.
	const f32 quarter = 0.25f * f32(maximum);
	// Tests for the crossing, so the call is not repeated with every further hit. With a maximum
	// of 400, going from 120 to 100 triggers it and from 100 to 80 does not. After a repair above
	// 100 it can sound again.
	if (myContainer && f32(myHealth) > quarter && quarter >= f32(aHealth))
	{
		const std::vector<PLP_Unit*>& aboard = myContainer->CollectUnits();
		if (PLP_PredefinedSquad* squad = aboard.empty() ? nullptr : aboard[0]->GetSquad())
			(void)squad->PlayLeaderSound(PLP_PredefinedSquad::SOUND_GET_OUT, myPosition);
	}
	myHealth = aHealth;
	if (myVisualRep)
		myVisualRep->UpdateDamageLook();
}

void PLP_Unit::SetState(TVNO_State* aState, f32 aTransitionTime)
{
	if (!aState)
	{
		QC_ERROR("PLP_Unit::SetState(): state is (null)");
		return;
	}
	// A change of stance plays its posture transition while the state's
	// transition runs (a unit's first state has nothing to change from).
	const s32 oldStance = myAnimationState;
	// Animation state 3 stands for no stance of its own: the unit keeps the one it had, and no
	// posture transition is played.
	if (aState->GetAnimationState() != 3)
		myAnimationState = aState->GetAnimationState();
	myPostureChangeFlag = myAnimationTable && myState && myAnimationState != oldStance;
	if (myPostureChangeFlag && myVisualRep)
		myVisualRep->PlayState(myAnimationTable->GetPostureTransition(oldStance, myAnimationState));
	// Has to be read before the base class puts the new state into myState, as does the posture
	// check above.
	const bool oldFastFlag = myState && myState->GetMovementSpeedMultiplier() > 1.0f;
	TVNO_GameObject::SetState(aState, aTransitionTime);
	// Remembered so that the destructor can tell whether the manager that owned the state is still
	// the current one.
	myStateManager = TVNO_StateManager::GetInstance();
	const bool newFastFlag = aState->GetMovementSpeedMultiplier() > 1.0f;
	// Only the pair 0 and 8 is exchanged, when the state's speed multiplier crosses 1. Another
	// animation already pending is left alone.
	if ((myPendingAnimation == 0 || myPendingAnimation == 8) && oldFastFlag != newFastFlag)
		myPendingAnimation = newFastFlag ? 8 : 0;
	// A state with a collision modifier gives the unit its shape, placed
	// where the unit stands.
	if (aState->GetHasCollisionFlag() && aState->GetCollision().GetObject())
	{
		myCollision.SetObject(aState->GetCollision().GetObject());
		myCollision.SetTransform(myOrientation);
		myCollision.SetPosition(myPosition);
	}
}

void PLP_Unit::SetVisible(bool aVisibleFlag)
{
	// The hide count moves only when the flag changes, so repeated calls cannot unbalance it. The
	// model and sound parts below are told every time, because the held-back state may have
	// changed since the last call.
	if (aVisibleFlag != myIsVisibleFlag)
	{
		myIsVisibleFlag = aVisibleFlag;
		myHideCount += aVisibleFlag ? -1 : 1;
	}
	const bool shownFlag = aVisibleFlag && !IsHeldBack();
	if (myVisualRep)
		myVisualRep->SetVisible(shownFlag);
	if (myEngineSoundSource)
		myEngineSoundSource->SetVisible(shownFlag);
	if (myAimerSoundSource)
		myAimerSoundSource->SetVisible(shownFlag);
}

void PLP_Unit::SetMoveTarget(const QC_Vector3f& aPosition)
{
	myMoveTarget = aPosition;
	if (myMover)
		myMover->OnNewTarget();
}

void PLP_Unit::SetLongMoveTarget(f32 aX, f32 aZ)
{
	myLongMoveTarget[0] = aX;
	myLongMoveTarget[1] = aZ;
	const f32 dx = aX - myPosition.x;
	const f32 dz = aZ - myPosition.z;
	// Compares squared lengths, so the limit is 200 units on the ground, with height left out: an
	// offset of 120 and 160 gives 14400 + 25600 = 40000 and is just a long move.
	myIsLongMoveFlag = dx * dx + dz * dz >= 40000.0f;
}

void PLP_Unit::SetTeam(s32 aTeam)
{
	if (aTeam != myTeam)
		myTeam = aTeam;
}

// Both fields are registered before LoadMembers runs, so that it can find them. AddQueuedOrder
// passes id 0 and fills the fields afterwards, while CreateDynamicMember passes the saved key.
PLP_Unit::QueuedOrder::QueuedOrder(u32 anId)
	: PLCO_Persistent<QueuedOrder>(anId)
{
	(void)AddMemoryMember("myType", &myType);
	(void)AddMemoryMember("myPosition", &myPosition);
	(void)LoadMembers();
}

bool PLP_Unit::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (const QueuedOrder* order : myQueuedOrders)
		if (!aLump.PersistDynamicMember(QueuedOrder::ourPersistentTypeName, order->GetInstanceId()))
			return false;
	return true;
}

// Restores one saved order. False is returned for a member of another type and when the queue is
// already full.
bool PLP_Unit::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), QueuedOrder::ourPersistentTypeName) != 0 || myQueuedOrders.Count() >= MAX_QUEUED_ORDERS)
		return false;
	QueuedOrder* order = new QueuedOrder(aMember.GetKey());
	// The list owns an order only once Add has succeeded, so a refused one is deleted here.
	if (!myQueuedOrders.Add(order))
	{
		delete order;
		return false;
	}
	return true;
}

bool PLP_Unit::AddQueuedOrder(s32 aType, const QC_Vector3f& aPosition)
{
	QueuedOrder* order = new QueuedOrder(0);
	order->myType = aType;
	order->myPosition = aPosition;
	if (!myQueuedOrders.Add(order))
	{
		delete order;
		return false;
	}
	return true;
}

void PLP_Unit::ClearQueuedOrders()
{
	for (s32 i = myQueuedOrders.Count() - 1; i >= 0; --i)
		delete myQueuedOrders[i];
	(void)myQueuedOrders.SetSize(0);
}

// New orders are added at the end, so index 0 is the oldest. False tells that the queue was empty.
bool PLP_Unit::RemoveOldestQueuedOrder()
{
	if (myQueuedOrders.Count() == 0)
		return false;
	delete myQueuedOrders[0];
	myQueuedOrders.RemoveAtIndex(0);
	return true;
}

void PLP_Unit::Blink(bool anOnFlag)
{
	// Suppression blocks only switching on. Switching off still gets through, so a unit that is
	// already lit can go dark again.
	if (!myVisualRep || (ourBlinkSuppressedFlag && anOnFlag))
		return;
	myVisualRep->Blink(anOnFlag);
}

// Returns the cached picture file the local player's options allow for this profile, or null.
// Without an options object nothing is held back, and without messaging everybody counts as not a
// friend.
const char* PLP_Unit::FindPlayerContent(u32 aProfileId)
{
	if (const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance())
	{
		if (!options->myShowContentFlag)
			return nullptr;
		// A friend's picture is shown by the friends switch alone: the
		// switch of everybody else's pictures does not hide it.
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		const bool friendFlag = messaging && messaging->IsFriend(aProfileId);
		if (friendFlag ? !options->myShowFriendsContentFlag : !options->myShowOthersContentFlag)
			return nullptr;
	}
	return QVH_PCCCache::FindInEnabledCache(aProfileId, QVH_PCCProtocol::TYPE_PROFILE);
}

void PLP_Unit::ApplyPlayerContent(const char* aFileName)
{
	QR_MainObject* model = myVisualRep ? myVisualRep->GetMainObject() : nullptr;
	if (!aFileName || !model)
		return;
	// The name is held in 256 characters; a longer one would be cut to the
	// name of another file, so it is refused.
	constexpr size_t nameCapacity = 256;
	if (std::strlen(aFileName) >= nameCapacity)
	{
		QC_LOG("PLP_Unit::ApplyPlayerContent(): the file name of unit %d's picture is too long", s32(myId));
		return;
	}
	(void)model->SetCustomTexture(aFileName);
}

// Freezing and thawing come in pairs, as each moves the hide count by one. On thawing, the parts'
// time stamps move forward by the time spent frozen: frozen at 100 s and thawed at 130 s they gain
// 30 s, so that a running reload does not finish in the meantime.
void PLP_Unit::SetFrozen(bool aFrozenFlag)
{
	const f32 now = QI_Time::ourCurrentTime;
	if (aFrozenFlag)
	{
		++myHideCount;
		myHeldBackTime = now;
		return;
	}
	--myHideCount;
	if (myHeldBackTime >= 0.0f)
	{
		for (PLP_UnitParasite* part : myParasites)
			part->ShiftTimes(now - myHeldBackTime);
	}
	myHeldBackTime = -1.0f;
}

void PLP_Unit::SetHidden(bool aHiddenFlag)
{
	myHideCount += aHiddenFlag ? 1 : -1;
}

void PLP_Unit::SetBuildingSlot(s32 aSlot)
{
	const bool hiddenFlag = aSlot != -1;
	// Only entering or leaving touches the hide count: going from slot 2 to slot 5 leaves it as it
	// is, and -1 means that the unit has no slot.
	if (hiddenFlag != (myBuildingSlot != -1))
		SetHidden(hiddenFlag);
	myBuildingSlot = aSlot;
}

void PLP_Unit::Alert()
{
	if (myVisualRep)
		myVisualRep->Alert();
}

bool PLP_Unit::IsModelShown() const
{
	return myVisualRep && myVisualRep->IsModelShown();
}

// Gives -1 when no flash is running, else a brightness from 0.6 to 1. Three ramps fit into the
// duration: with 2 s, the time 0.2 s gives r = 0.1 and v = 0.3, so the result is 0.72. If the last
// value was above 0.3, the ramp is turned round to 0.7 and the result is 0.88.
f32 PLP_Unit::GetHitFlashValue()
{
	const f32 now = QI_Time::ourCurrentTime;
	if (!myHitFlashFlag || !(myHitFlashStart + myHitFlashDuration > now))
	{
		myHitFlashFlag = false;
		return -1.0f;
	}
	const f32 r = (now - myHitFlashStart) / myHitFlashDuration;
	const f32 v = 3.0f * std::fmod(r, 1.0f / 3.0f);
	const f32 value = ourLastHitFlashValue > v ? 1.0f - v : v;
	ourLastHitFlashValue = value;
	return value * 0.4f + 0.6f;
}

// A base speed of 10 with a state multiplier of 1.5 and a speed factor of 0.8 gives 12.
f32 PLP_Unit::GetSpeed() const
{
	f32 speed = myDirectControlFlag ? myDirectControlSpeed : mySpeed;
	if (myState)
		speed *= myState->GetMovementSpeedMultiplier();
	return speed * mySpeedFactor;
}

s32 PLP_Unit::GetOrderSlot(s32 anIndex) const
{
	return myUnitType->GetOrderSlot(anIndex);
}

bool PLP_Unit::HasOrder(s32 anOrder) const
{
	for (s32 i = 0; i < PLCO_UnitType::NUM_ORDER_SLOTS; ++i)
		if (myUnitType->GetOrderSlot(i) == anOrder)
			return true;
	return false;
}

// Only infantry can be in a forest. The map has 512 by 512 cells of 3 units, stored row by row,
// with bit 0x80 marking forest: x = 31 and z = 7 give column 10, row 2 and index 1034. The cast
// truncates towards zero, so a coordinate between -3 and 0 still falls into cell 0. Positions off
// the map are no forest.
bool PLP_Unit::IsInForest() const
{
	if (myUnitType->GetUnitCategory() != CATEGORY_INFANTRY || !ourGroundMap)
		return false;
	const s32 column = s32(myPosition.x / 3.0f);
	const s32 row = s32(myPosition.z / 3.0f);
	if (myPosition.x <= -3.0f || myPosition.z <= -3.0f || column < 0 || row < 0 || column > 511 || row > 511)
		return false;
	return (ourGroundMap[row * 512 + column] & 0x80) != 0;
}

// Inside a building a containable unit counts as free only when it has a mover.
bool PLP_Unit::IsContainableAndFree() const
{
	return myContainableType != 0 && (myBuildingId == NO_BUILDING || myMover != nullptr);
}

bool PLP_Unit::IsFreeToAct() const
{
	if (!myUnitType->IsSelectable())
		return false;
	// A stationary container part may act only while it holds no unit.
	return !(myContainer && myContainer->IsStationary() && myContainer->HoldsAnyUnit());
}

PLP_Unit* PLP_Unit::GetContainerOf() const
{
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	if (!myRelations || !table)
		return nullptr;
	// In relation 2 the holder is the first unit and the one held is the second, so this looks up
	// the first by the second.
	const u16 holder = myRelations->FindFirstOf(2, myId);
	return holder == PLP_UnitRelations::ANY_UNIT ? nullptr : table->GetUnit(holder);
}

PLP_PredefinedSquad* PLP_Unit::GetSquad() const
{
	return mySquads ? mySquads->GetSquad(mySquadId) : nullptr;
}

PLP_PredefinedSquad* PLP_Unit::GetSquad(u16 aUnit)
{
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const PLP_Unit* unit = table ? table->GetUnit(aUnit) : nullptr;
	return unit ? unit->GetSquad() : nullptr;
}

// Hangs a model at the carrier for as long as units leave it. If the model has no rep, the failure
// is logged and nothing is recorded. The offset is stored with the model, as PrivUpdateDropModels
// places it anew from the unit's position each frame.
void PLP_Unit::AddSplineDropModel(const char* aModelFile, const QC_Vector3f& anOffset, f32 aPitch, f32 aHeading)
{
	// 1.
	if (!aModelFile || !aModelFile[0] || !myEffectContainer)
		return;
	// 2. - 3.
	PLP_GenericModel* model = myEffectContainer->CreateGenericModel(aModelFile, myPosition + anOffset, 0.0f, QC_Vector3f(0.0f, 0.0f, 1.0f), -1);
	PL3D_Rep* rep = myEffectContainer->GetGenericModelRep(model);
	if (!rep)
	{
		QC_ERROR("PLP_Unit::StartHoveringDownSpline(float aTime, const char* aModelFile): Failed to create spline model file %s", aModelFile);
		return;
	}
	// 4.
	const f32 direction[3] = { -std::sin(aHeading) * std::cos(aPitch), std::sin(aPitch), std::cos(aHeading) * std::cos(aPitch) };
	rep->SetDirection(direction);
	if (rep->myModel)
		rep->SetAnimationState(QR_MakeAnimationId("WALK"), 0.0f);
	mySplineDropModels.push_back({ model, anOffset });
	mySplineDropFlag = true;
}

// Moves the hanging models to the carried list and lets them end after 3.5 s. They keep following
// the unit until then, and UpdateCarriedModels removes a record once its rep is gone. A model
// whose rep has already gone is simply forgotten.
void PLP_Unit::ReleaseSplineDropModels()
{
	for (const DropModel& drop : mySplineDropModels)
	{
		PL3D_Rep* rep = myEffectContainer ? myEffectContainer->GetGenericModelRep(drop.myModel) : nullptr;
		if (!rep)
			continue;
		myCarriedModels.push_back(drop);
		rep->SetAnimationState(QR_MakeAnimationId("STND"), 0.0f);
		myEffectContainer->EndGenericModel(drop.myModel, 3.5f);
	}
	mySplineDropModels.clear();
}

void PLP_Unit::UpdateCarriedModels()
{
	// A record that moves into a removed one's place waits for the next
	// frame.
	for (size_t i = 0; i < myCarriedModels.size(); ++i)
	{
		PL3D_Rep* rep = myEffectContainer ? myEffectContainer->GetGenericModelRep(myCarriedModels[i].myModel) : nullptr;
		if (!rep)
		{
			myCarriedModels.erase(myCarriedModels.begin() + std::ptrdiff_t(i));
			continue;
		}
		const QC_Vector3f at = myPosition + myCarriedModels[i].myOffset;
		const f32 position[3] = { at.x, at.y, at.z };
		rep->SetPosition(position);
	}
}

void PLP_Unit::PrivUpdateDropModels(bool aSkipReleaseFlag)
{
	// In relation 1 the leaving unit is the first and its carrier the second.
	const bool carrierFlag = myRelations && myRelations->IsSecond(1, myId);
	// 2. No unit leaves it any more.
	if (!aSkipReleaseFlag && mySplineDropFlag && !carrierFlag)
	{
		if (!mySplineDropModels.empty())
			ReleaseSplineDropModels();
		if (!myCarriedModels.empty())
			UpdateCarriedModels();
		else
			mySplineDropFlag = false;
	}
	// 3. The models hang at the carrier while units leave it.
	if (mySplineDropFlag && carrierFlag)
	{
		for (const DropModel& drop : mySplineDropModels)
		{
			if (PL3D_Rep* rep = myEffectContainer ? myEffectContainer->GetGenericModelRep(drop.myModel) : nullptr)
			{
				const QC_Vector3f at = myPosition + drop.myOffset;
				const f32 position[3] = { at.x, at.y, at.z };
				rep->SetPosition(position);
			}
		}
	}
}

void PLP_Unit::Disband(PLCO_IGame& aGame, PLCO_IPlayer* aPlayer) const
{
	if (IsLocalPlayers())
		(void)aGame.DisbandUnit(aPlayer, myId);
}

void PLP_Unit::OnShotAt(const PLP_Unit* anAttacker)
{
	if (myUnitFeedback)
		myUnitFeedback->MarkCombat(myPosition);
	// Kept for the under-fire report in SetHealth, so the shot has to be announced before its
	// damage for the report to name the right kind. An unknown attacker counts as infantry.
	myAttackerCombinedType = anAttacker ? s32(anAttacker->myUnitType->GetCombinedType()) : s32(COMBINED_INFANTRY);
}

void PLP_Unit::PlayKillFeedback(PLP_Unit* aVictim)
{
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	if (!myUnitFeedback)
		return;
	// The kill report is for the local player's units and is left out when the victim is on the
	// player's own team. An unknown victim or a missing player record lets it through. The chatter
	// below does not depend on who owns the unit.
	if (IsLocalPlayers() && (!aVictim || !myLocalPlayerRecord || aVictim->GetTeam() != myLocalPlayerRecord->myTeam))
		myUnitFeedback->PlayKillShotFeedback(*this, aVictim);
	if (aVictim && table)
		myUnitFeedback->PlayKillChatter(*this, *aVictim, *table);
}

PLP_PhysRep* PLP_Unit::GetPhysRep() const
{
	return myVisualRep ? myVisualRep->GetPhysRep() : nullptr;
}

const char* PLP_Unit::FindTableAnimation(s32 aStance, s32 anAction, bool aMovingFlag) const
{
	return myAnimationTable ? myAnimationTable->FindAnimation(aStance, anAction, aMovingFlag) : nullptr;
}

const PLP_Pose& PLP_Unit::GetModelPose() const
{
	// Needs the visual rep, without which Create does not return a unit.
	return myVisualRep->GetPose();
}

void PLP_Unit::PrivApplyHighlight()
{
	if (myVisualRep && !ourBlinkSuppressedFlag)
		myVisualRep->Blink(true);
}

// The visual rep is updated before the parts. A unit that is held back still runs both, as well as
// its highlight and voices, but skips the water trail, the end of unloading and the drop models.
void PLP_Unit::Update()
{
	const f32 frameTime = QI_Time::ourElapsedTime;
	myExplosionInputFlag = 0;
	if (myVisualRep)
		myVisualRep->Update();
	for (PLP_UnitParasite* part : myParasites)
		part->Update();
	if (!IsHeldBack())
	{
		if (myBuildingId != NO_BUILDING)
			myWasInBuildingFlag = true;
		UpdateWaterTrail();
		// The unload animation ends once the unit no longer leaves a carrier.
		bool idleFlag = false;
		if (myUnloadFlag && !(myRelations && myRelations->IsFirst(1, myId)))
		{
			PlayIdle();
			myUnloadFlag = false;
			idleFlag = true;
		}
		PrivUpdateDropModels(idleFlag);
	}
	// The highlight of a new unit goes before myBlinkFlag, which is looked at only once this time
	// has run out. At the end the blink is switched off once, and a set myBlinkFlag lights it
	// again in the next frame.
	if (mySpawnHighlightTime > 0.0f)
	{
		PrivApplyHighlight();
		mySpawnHighlightTime -= frameTime;
		if (mySpawnHighlightTime <= 0.0f)
		{
			mySpawnHighlightTime = 0.0f;
			if (myVisualRep)
				myVisualRep->Blink(false);
		}
	}
	else if (myBlinkFlag)
		PrivApplyHighlight();
	// The flag holds for one frame: it is copied for comparison and cleared, so whoever finds the
	// unit in range has to set it again every frame.
	myWasInEnemyAntiAirRangeFlag = myInEnemyAntiAirRangeFlag;
	myInEnemyAntiAirRangeFlag = false;
	// The voices: the unit calms down with time, and its chatter is heard
	// where it is.
	if (myUnitFeedback)
	{
		// Scaled by the frame time, so the decay does not depend on the frame rate: 0.5 per second
		// takes 0.01 off in a frame of 0.02 s. Each stress value stops at 0.
		const f32 decrease = myUnitFeedback->GetStressDecayPerSecond() * frameTime;
		for (f32& stress : myVoiceState.myStress)
			stress = stress > decrease ? stress - decrease : 0.0f;
	}
	if (QS2_SoundInstance* chatter = myVoiceState.myChatter)
	{
		chatter->myX = myPosition.x;
		chatter->myY = myPosition.y;
		chatter->myZ = myPosition.z;
	}
}
