/*
 * Loads the player roles from a definition file into one manager and then answers lookups on them.
 * Create runs Init on a fresh object and publishes it only on success. Init reads the
 * computer-player descriptions, then each role, then the colours, and at last builds the table by
 * id. The key tree owns the role objects, while the id table and the selectable list borrow the
 * same pointers. After Init the getters only read this state.
 */
#include "TVNO_RoleManager.h"

#include "Ice.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QF_Path.h"

#include <cstring>

TVNO_RoleManager* TVNO_RoleManager::ourInstance = nullptr;

namespace
{
	const s32 locListCapacity = 4;

	struct LocAIRoleName
	{
		const char* myName;
		s32 myType;
	};
	const LocAIRoleName locAIRoleNames[] = {
		{"AIROLE_ARMOR", TVNO_RoleManager::AIROLE_ARMOR},
		{"AIROLE_INFANTRY", TVNO_RoleManager::AIROLE_INFANTRY},
		{"AIROLE_SUPPORT", TVNO_RoleManager::AIROLE_SUPPORT},
		{"AIROLE_AIR", TVNO_RoleManager::AIROLE_AIR},
	};

	// Names are matched by hash against the table above. A null or unlisted name gives
	// AIROLE_NONE, so a misspelt type does not stop the load.
	s32 locAIRoleType(const char* aName)
	{
		if (!aName)
			return TVNO_RoleManager::AIROLE_NONE;
		const u32 hash = QC_HashString(aName);
		for (const LocAIRoleName& entry : locAIRoleNames)
		{
			if (QC_HashString(entry.myName) == hash)
				return entry.myType;
		}
		return TVNO_RoleManager::AIROLE_NONE;
	}

	const char* locRoleText(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValue(aNode, aName, Ice::FAIL_LOG);
	}
}

bool TVNO_RoleManager::Create(const Ice* aDataRoot)
{
	// The old manager goes before the new one is read, so role pointers taken earlier are dead
	// even when Init then fails.
	Destroy();
	TVNO_RoleManager* manager = new TVNO_RoleManager();
	if (!manager->Init(aDataRoot))
	{
		delete manager;
		return false;
	}
	// Set last, so GetInstance gives null, not a half-filled manager, to code that runs during
	// Init.
	ourInstance = manager;
	return true;
}

void TVNO_RoleManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

TVNO_RoleManager::TVNO_RoleManager()
	: myRoleSelectWaitTime(0.0f)
	, myNumRolesWithoutFlags(0)
	, myNumRoles(0)
{
	myRoleColors.Init(locListCapacity, locListCapacity);
	myRolesById.Init(0, locListCapacity);
	mySelectableRoles.Init(ourMaxSelectableRoles, ourMaxSelectableRoles);
	myAIRoleDescriptions.Init(locListCapacity, locListCapacity);
}

TVNO_RoleManager::~TVNO_RoleManager()
{
	// Only this tree deletes roles. myRolesById and mySelectableRoles hold the same pointers and
	// must not delete them too.
	myRoles.DeleteAll();
	myMarkerModels.RemoveAll();
}

// Meant to run once on a new object: the lists are filled by Add and not emptied first. A failure
// can leave them partly filled, which is why Create deletes the manager then.
bool TVNO_RoleManager::Init(const Ice* aDataRoot)
{
	const char* name = Ice::GetMemberValue(aDataRoot, "myPlayerRolesDefinitionFile", Ice::FAIL_LOG);
	char path[Ice::MAX_FILE_NAME + 1];
	if (!name || !QF_Path::JoinConfined("", name, path, sizeof(path)))
	{
		QC_ERROR("No usable roles definition file in the data root");
		return false;
	}
	IceOwner file(Ice::Create(path));
	if (!file.Get())
		return false;

	// Must come before the roles, since PrivReadAIDefinitions compares each list with the number
	// of descriptions read here.
	const Ice* descriptions = Ice::GetMember(file, "AIRoleDescriptions", Ice::FAIL_LOG);
	if (!descriptions)
		return false;
	for (u32 i = 0; i < Ice::GetNumMembers(descriptions, true); ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(descriptions, i);
		AIRoleDescription description;
		description.mySelectionName = Ice::GetMemberValueLocString(entry, "myUISelectionName", Ice::FAIL_LOG);
		description.myDescription = Ice::GetMemberValueLocString(entry, "myDescription", Ice::FAIL_LOG);
		if (!myAIRoleDescriptions.Add(description))
			return false;
	}

	const Ice* roles = Ice::GetMember(file, "Roles", Ice::FAIL_LOG);
	const u32 numRoles = Ice::GetNumMembers(roles, true);
	for (u32 i = 0; i < numRoles; ++i)
	{
		if (!PrivReadRole(Ice::GetMemberAtIndex(roles, i), s32(i), path))
			return false;
	}

	// The wait time stands in the data root, not in the roles file.
	myRoleSelectWaitTime = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myRoleSelectWaitTime", aDataRoot);
	PrivReadColors(file);
	if (!PrivBuildRolesById())
		return false;

	myNumRoles = myRoles.Count();
	// Counted over all roles, so it can exceed the selectable list. With seven roles, one
	// single-player and one FPM, this gives 5 while mySelectableRoles stops at 4.
	myNumRolesWithoutFlags = 0;
	for (s32 id = 0; id < myRolesById.Count(); ++id)
	{
		const PlayerRole* role = myRolesById[id];
		if (role && !role->mySinglePlayerFlag && !role->myFPMFlag)
			++myNumRolesWithoutFlags;
	}
	return true;
}

// Builds one role and hands it to the key tree. Until myRoles.Add succeeds the role belongs to
// this method, so both failure exits before that point delete it; afterwards the tree owns it.
bool TVNO_RoleManager::PrivReadRole(const Ice* anEntry, s32 anId, const char* aFileName)
{
	const char* roleName = locRoleText(anEntry, "myRole");
	PlayerRole* role = new PlayerRole();
	role->myId = anId;
	role->myKey = QC_HashString(roleName ? roleName : "");
	role->myUIName.Assign(Ice::GetMemberValueLocString(anEntry, "myUIName", Ice::FAIL_LOG));
	role->myDescription = Ice::GetMemberValueLocString(anEntry, "myDescription", Ice::FAIL_LOG);
	role->myToolTipRef = locRoleText(anEntry, "myToolTipRef");
	role->myToolTipRefActive = locRoleText(anEntry, "myToolTipRefActive");
	role->myToolTipRefFPM = locRoleText(anEntry, "myToolTipRefFPM");
	role->myUIIcon = locRoleText(anEntry, "myUIIcon");
	role->myUIChangeRoleIcon = locRoleText(anEntry, "myUIChangeRoleIcon");
	role->myUISelectRoleIcon = locRoleText(anEntry, "myUISelectRoleIcon");
	role->myDZIcon = locRoleText(anEntry, "myDZIcon");
	// Both flags come from the key alone and must be set before the definitions are read, because
	// PrivReadAIDefinitions tests myFPMFlag.
	role->mySinglePlayerFlag = role->myKey == QC_HashString("SINGLEPLAYER_ROLE") || role->myKey == QC_HashString("SINGLEPLAYER_ROLE_USSR");
	role->myFPMFlag = role->myKey == QC_HashString("FPM_ROLE");
	for (QC_GrowingArray<QC_Str<char>>& list : role->myAIDefinitions)
		list.Init(1, locListCapacity);

	// Single-player roles skip this step, so they keep AIROLE_NONE and nine empty lists.
	if (!role->mySinglePlayerFlag && !PrivReadAIDefinitions(anEntry, *role, anId))
	{
		delete role;
		return false;
	}

	const char* markerModel = Ice::GetMemberValue(anEntry, "myMarkerModelFile", Ice::FAIL_SILENT);
	if (!markerModel || !markerModel[0])
	{
		// A missing model is logged but does not fail the load. The role is recorded with an empty
		// text, so GetMarkerModelFile then returns "" and not null.
		QC_ERROR("DESIGNTEAM: Set myMarkerModelFile for role '%s' in '%s'", roleName ? roleName : "", aFileName);
		markerModel = "";
	}

	if (!myRoles.Add(role, role->myKey))
	{
		QC_ERROR("Role '%s' (#%d) stands twice in '%s'", roleName ? roleName : "", anId, aFileName);
		delete role;
		return false;
	}
	// The role's key is new, so its marker model is too.
	if (!myMarkerModels.Add(QC_Str<char>(markerModel), role->myKey))
		QC_ERROR("Marker model of role '%s' (#%d) in '%s' could not be recorded", roleName ? roleName : "", anId, aFileName);
	// Roles join in file order until four are in. Later ones stay reachable by key and by id.
	if (!role->mySinglePlayerFlag && !role->myFPMFlag && mySelectableRoles.Count() < ourMaxSelectableRoles)
		mySelectableRoles.Add(role);
	return true;
}

bool TVNO_RoleManager::PrivReadAIDefinitions(const Ice* anEntry, PlayerRole& aRole, s32 anId)
{
	aRole.myAIRoleType = locAIRoleType(locRoleText(anEntry, "myAIRoleType"));
	const Ice* definitions = Ice::GetMember(anEntry, "myAIRoleDefinitions", Ice::FAIL_LOG);
	for (u32 i = 0; i < Ice::GetNumMembers(definitions, true); ++i)
	{
		const Ice* definition = Ice::GetMemberAtIndex(definitions, i);
		const s32 faction = PLCO_GetTeamIndex(locRoleText(definition, "myTeam"));
		const Ice* list = Ice::GetMember(definition, "myList", Ice::FAIL_LOG);
		const u32 count = Ice::GetNumMembers(list, true);
		// With three descriptions, a myList of two entries fails the whole load. The FPM role is
		// exempt and may have fewer.
		if (!aRole.myFPMFlag && s32(count) < myAIRoleDescriptions.Count())
		{
			QC_ERROR("DESIGNTEAM: Number of AIs per faction per role (in myList) must at least equal num AIRoleDescriptions. Culprit: Role #%u", u32(anId));
			return false;
		}
		for (u32 j = 0; j < count; ++j)
		{
			const char* text = Ice::GetValue(Ice::GetMemberAtIndex(list, j));
			if (!aRole.myAIDefinitions[faction].Add(QC_Str<char>(text)))
				return false;
		}
	}
	return true;
}

// Has no result, so a problem with the colours does not make Init fail.
void TVNO_RoleManager::PrivReadColors(const Ice* aFile)
{
	const Ice* colors = Ice::GetMember(aFile, "RebateColors", Ice::FAIL_LOG);
	for (u32 i = 0; i < Ice::GetNumMembers(colors, true); ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(colors, i);
		RoleColor color;
		color.myColor = Ice::GetColorRGB(Ice::GetMember(entry, "myColor", Ice::FAIL_LOG));
		color.myRoleName.Assign(Ice::GetMemberValueLocString(entry, "myRoleName", Ice::FAIL_LOG));
		myRoleColors.Add(color);
	}
}

// Ids are list positions and Init stops at the first role that fails, so they run from 0 to
// Count() - 1 without gaps and each slot gets its role.
bool TVNO_RoleManager::PrivBuildRolesById()
{
	if (!myRolesById.SetSize(myRoles.Count()))
		return false;
	for (QC_KeyTreeInorderIterator<PlayerRole*, u32> it(myRoles); !it.IsDone(); it.Next())
	{
		PlayerRole* role = it.Get();
		if (role->myId >= 0 && role->myId < myRolesById.Count())
			myRolesById[role->myId] = role;
	}
	return true;
}

const TVNO_RoleManager::PlayerRole* TVNO_RoleManager::GetRole(u32 aKey) const
{
	PlayerRole* role = nullptr;
	return myRoles.Find(aKey, role) ? role : nullptr;
}

// The -1 for an unknown key can be passed on to GetRoleById, which answers it with null.
s32 TVNO_RoleManager::GetRoleForPlayer(u32 aKey) const
{
	const PlayerRole* role = GetRole(aKey);
	return role ? role->myId : -1;
}

bool TVNO_RoleManager::IsValidRole(u32 aKey) const
{
	return GetRole(aKey) != nullptr;
}

// Walks the nodes itself in order to return the text held in the tree. Find fills a variable of
// the caller, as in GetRole, and a pointer into such a local would die on return.
const char* TVNO_RoleManager::GetMarkerModelFile(u32 aKey) const
{
	for (const QC_KeyTreeNode<QC_Str<char>, u32>* node = myMarkerModels.GetRoot(); node;)
	{
		if (aKey < node->myKey)
			node = node->myLeft;
		else if (node->myKey < aKey)
			node = node->myRight;
		else
			return node->myItem;
	}
	return nullptr;
}

bool TVNO_RoleManager::GetMarkerModelFile(u32 aKey, QC_Str<char>& aFileOut) const
{
	const char* file = GetMarkerModelFile(aKey);
	aFileOut = file;
	return file != nullptr;
}

// The type is the outer loop, so armor wins wherever it stands: for support, infantry, armor the
// result is 2, and without the armor role it is 1. The final 0 is also the answer for an empty
// list, where GetSelectableRole(0) gives null.
s32 TVNO_RoleManager::GetDefaultRoleIndex() const
{
	for (s32 type : {AIROLE_ARMOR, AIROLE_INFANTRY})
	{
		for (s32 i = 0; i < mySelectableRoles.Count(); ++i)
		{
			if (mySelectableRoles[i]->myAIRoleType == type)
				return i;
		}
	}
	return 0;
}

const TVNO_RoleManager::PlayerRole* TVNO_RoleManager::GetFirstRole() const
{
	const QC_KeyTreeNode<PlayerRole*, u32>* root = myRoles.GetRoot();
	return root ? root->myItem : nullptr;
}

const TVNO_RoleManager::PlayerRole* TVNO_RoleManager::GetRoleById(s32 anId) const
{
	return anId >= 0 && anId < myRolesById.Count() ? myRolesById[anId] : nullptr;
}

const TVNO_RoleManager::PlayerRole* TVNO_RoleManager::GetSelectableRole(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < mySelectableRoles.Count() ? mySelectableRoles[anIndex] : nullptr;
}
