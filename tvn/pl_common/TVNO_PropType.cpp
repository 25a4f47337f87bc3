/*
 * Fills prop and building types from mission data. Init copies scalars, hashes names and keeps
 * pointers into the type data for texts and nodes, then loads the collision shape and wire file,
 * which the type holds itself. A building type runs the prop part first and then loads its slot
 * file, the one step that can make Init fail.
 */
#include "TVNO_PropType.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLCO_SlotFile.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_Path.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_CollisionObject_Hierarchy.h"

#include <cstring>

namespace
{
	// Has no trailing slash, so "props/treestump" matches as well as "Props/Trees/oak": the first
	// 11 characters are compared without regard to case.
	const char locTreePrefix[] = "props/trees";

	const char* locText(const Ice* aNode, const char* aName) { return Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT); }
	const Ice* locNode(const Ice* aNode, const char* aName) { return Ice::GetMember(aNode, aName, Ice::FAIL_SILENT); }
	s32 locInt(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode); }
	f32 locFloat(const Ice* aNode, const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode); }
	// Returns 0 when the text is absent, so 0 stands for no name in the hashed fields.
	u32 locHash(const Ice* aNode, const char* aName)
	{
		const char* text = locText(aNode, aName);
		return text ? QC_HashString(text) : 0;
	}
	bool locTextIs(const Ice* aNode, const char* aName, const char* aValue)
	{
		const char* text = locText(aNode, aName);
		return text && std::strcmp(text, aValue) == 0;
	}
	bool locIsTree(const char* aPhysModel)
	{
		return std::strlen(aPhysModel) >= sizeof(locTreePrefix) - 1 && QC_CompareNoCaseN(aPhysModel, locTreePrefix, sizeof(locTreePrefix) - 1) == 0;
	}
}

TVNO_PropType::TVNO_PropType(u32 aName)
	: myArmor(0)
	, myHealth(0)
	, myFallOverRadius(0.0f)
	, myVisualModel(nullptr)
	, myShadowModel(nullptr)
	, myMaterial(0)
	, myGridFile(nullptr)
	, myGetYModel(nullptr)
	, myTimeBeforeOvertake(0.0f)
	, myOnlyAffectsLosFlag(false)
	, myIsDestroyableFlag(false)
	, myIsBlastableFlag(false)
	, myName(aName)
	, myData(nullptr)
	, myPhysModel(nullptr)
	, myDeathEffects(nullptr)
	, myWire(nullptr)
	, myDestructionSound(0)
	, myAreaFile(nullptr)
	, myBoundingHalfExtents(0.0f, 0.0f, 0.0f)
	, myBoundingMin(0.0f, 0.0f, 0.0f)
	, myBoundingMax(0.0f, 0.0f, 0.0f)
	, myDeathAffectsPathFindingFlag(false)
	, myForceVisibleOnVeryLowFlag(false)
	, myConstantSoundSource(nullptr)
	, myIsPitchable(false)
	, myIsWreckable(false)
	, myTimeToSecondHurtState(-1.0f)
	, myTimeToThirdHurtState(-1.0f)
	, myDontMoveDownFlag(false)
{
	myRepairLinks.Init(0, REPAIR_LINK_GROW_STEP);
}

// Only what the type holds is given up here; the borrowed texts and nodes belong to the mission
// data.
TVNO_PropType::~TVNO_PropType()
{
	myCollision.SetObject(nullptr);
	Ice::DeleteOwned(&myWire);
	myRepairLinks.Clear();
}

// Call once per object: a second call would append the repair links again and overwrite the owned
// myWire pointer without freeing it.
bool TVNO_PropType::Init(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate)
{
	myData = aTypeData;
	myFallOverRadius = locFloat(aTypeData, "myFallOverRadius");
	myVisualModel = locText(aTypeData, "myVisualModel");
	myShadowModel = locText(aTypeData, "myShadowModel");
	myMaterial = locHash(aTypeData, "myMaterial");
	myGridFile = locText(aTypeData, "myGridFile");
	myGetYModel = locText(aTypeData, "myGetYModel");
	myTimeBeforeOvertake = locFloat(aTypeData, "myTimeBeforeOvertake");
	myOnlyAffectsLosFlag = locInt(aTypeData, "myOnlyAffectsLosFlag") == 1;
	myIsDestroyableFlag = locInt(aTypeData, "myIsDestroyableFlag") == 1;
	myIsBlastableFlag = locInt(aTypeData, "myIsBlastableFlag") == 1;
	myPhysModel = locText(aTypeData, "myPhysModel");
	myDeathEffects = locNode(aTypeData, "myDeathEffects");
	myDestructionSound = locHash(aTypeData, "myDestructionSound");
	myAreaFile = locText(aTypeData, "myAreaFile");
	// Any non-zero value sets this flag, while the integer flags above need exactly 1: a 2 counts
	// here but not for myIsDestroyableFlag.
	myDeathAffectsPathFindingFlag = locInt(aTypeData, "myDeathAffectsPathFindingFlag") != 0;
	myForceVisibleOnVeryLowFlag = locTextIs(aTypeData, "myGraphicalImportance", "TVN_FORCE_VISIBLE_ON_VERYLOW");
	myConstantSoundSource = locNode(aTypeData, "myConstantSoundSource");
	// Without this block the constructor's values stay: both flags false and both times -1.
	if (const Ice* children = locNode(aTypeData, "myChildProperties"))
	{
		myIsPitchable = locInt(children, "myIsPitchable") == 1;
		myIsWreckable = locInt(children, "myIsWreckable") == 1;
		myTimeToSecondHurtState = locFloat(children, "myTimeToSecondHurtState");
		myTimeToThirdHurtState = locFloat(children, "myTimeToThirdHurtState");
	}
	myDontMoveDownFlag = locTextIs(aTypeData, "myGroundDeformBehaviour", "DONT_MOVE_DOWN");
	// A type whose template is unknown has neither armour nor health.
	myArmor = aTemplate ? aTemplate->myArmor : 0;
	myHealth = aTemplate ? aTemplate->myHealth : 0;

	// Needs myPhysModel, so it must come after the reads above.
	PrivLoadCollision();

	const Ice* links = locNode(aTypeData, "myRepairLinks");
	const u32 numLinks = Ice::GetNumMembers(links, true);
	for (u32 i = 0; i < numLinks; ++i)
	{
		const Ice* link = Ice::GetMemberAtIndex(links, i);
		RepairLink repairLink;
		repairLink.myTeam = PLCO_GetTeamIndex(locText(link, "myFaction"));
		repairLink.myRepairPropType = locHash(link, "myRepairProp");
		// If the list cannot grow, the links read so far are kept and Init carries on.
		if (!myRepairLinks.Add(repairLink))
			break;
	}

	// An absent or empty name leaves myWire null. The load result is not checked either, so users
	// of GetWire must expect null.
	const char* wireFile = locText(aTypeData, "myWireFile");
	if (wireFile && wireFile[0])
		myWire = PLCO_LoadDataFile(wireFile);
	return true;
}

// Trees and types without a physics model get no shape, and their bounding box stays at zero.
void TVNO_PropType::PrivLoadCollision()
{
	if (!myPhysModel || !myPhysModel[0] || locIsTree(myPhysModel))
		return;
	IceOwner description(PLCO_LoadDataFile(myPhysModel));
	if (description.Get())
		SetCollisionObject(TVNO_CollisionObject_Hierarchy::Create(description));
}

// With null the previous bounding box is left as it was. Otherwise the box is centred on the
// shape's position: position (10, 0, 5) with half extents (2, 3, 1) gives min (8, -3, 4) and max
// (12, 3, 6).
void TVNO_PropType::SetCollisionObject(TVNO_CollisionObject* aShape)
{
	myCollision.SetObject(aShape);
	if (!aShape)
		return;
	const QC_Vector3f& halfExtents = aShape->GetHalfExtents();
	const QC_Vector3f& position = aShape->GetPosition();
	myBoundingHalfExtents = halfExtents;
	myBoundingMin = position - halfExtents;
	myBoundingMax = position + halfExtents;
}

TVNO_BuildingType::TVNO_BuildingType(u32 aName)
	: TVNO_PropType(aName)
	, myParasites(nullptr)
	, mySlotFile(nullptr)
	, mySlots(nullptr)
	, myMaxNumSquads(1)
{
}

TVNO_BuildingType::~TVNO_BuildingType()
{
	delete mySlots;
	mySlots = nullptr;
}

// Init is not virtual: calling it through a TVNO_PropType pointer or reference reads the prop part
// only and leaves the slots unloaded.
bool TVNO_BuildingType::Init(const Ice* aTypeData, const TVNO_BuildingTemplate* aTemplate)
{
	TVNO_PropType::Init(aTypeData, aTemplate);
	myParasites = locNode(aTypeData, "myParasites");
	mySlotFile = locText(aTypeData, "mySlotFile");
	myMaxNumSquads = locInt(aTypeData, "myMaxNumSquads");
	// A building without a slot file is valid, so GetSlots can return null even after Init
	// succeeded.
	if (!mySlotFile || !mySlotFile[0])
		return true;
	char path[QF_Path::MAX_DISK_PATH];
	// A name that JoinConfined refuses is never opened and ends in the same error as a file that
	// does not load. By then the prop part is already filled in.
	mySlots = QF_Path::JoinConfined("", mySlotFile, path, sizeof(path)) ? PLCO_SlotFile::Load(path) : nullptr;
	if (!mySlots)
	{
		QC_ERROR("Failed to load slot file '%s' of a building type", mySlotFile);
		return false;
	}
	return true;
}
