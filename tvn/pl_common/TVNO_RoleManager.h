// The player roles (armor, infantry, support, air ...) read from the roles
// definition file that the data root names ("myPlayerRolesDefinitionFile"):
// their texts and icons, marker models, computer-player definitions per
// faction, the colours of each role, and lookups by role key (the name hash
// of a role's "myRole", which a player record stores as its role) and by id
// (the role's position in the file's "Roles" list).
//
// One process-wide instance: Create replaces it, Destroy deletes it, and
// GetInstance is null while there is none (or the last Create failed). The
// manager owns its roles; pointers it hands out live until it is replaced or
// destroyed. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_KeyTree.h"
#include "QC_Str.h"
#include "QC_StaticString.h"
#include "QC_Types.h"

class Ice;

class TVNO_RoleManager
{
public:
	// The computer players' kinds of role.
	enum : s32
	{
		AIROLE_ARMOR = 0,
		AIROLE_INFANTRY = 1,
		AIROLE_SUPPORT = 2,
		AIROLE_AIR = 3,
		AIROLE_NONE = -1, // single-player roles and unknown names
	};

	static constexpr u32 ourNumFactions = 9;
	static constexpr s32 ourMaxSelectableRoles = 4;

	struct PlayerRole
	{
		QC_StaticLocString<512> myUIName;
		s32 myId = 0;
		u32 myKey = 0;
		QC_Str<char> myUIIcon;
		QC_Str<char> myUIChangeRoleIcon;
		QC_Str<char> myUISelectRoleIcon;
		QC_Str<char> myDZIcon;
		QC_Str<char16_t> myDescription;
		QC_Str<char> myToolTipRef;
		QC_Str<char> myToolTipRefActive;
		QC_Str<char> myToolTipRefFPM;
		bool mySinglePlayerFlag = false;
		bool myFPMFlag = false;
		// Computer-player definitions by faction number (0 to 8).
		QC_GrowingArray<QC_Str<char>> myAIDefinitions[ourNumFactions];
		s32 myAIRoleType = AIROLE_NONE;
	};

	struct RoleColor
	{
		QC_StaticLocString<512> myRoleName;
		u32 myColor = 0; // 0xAARRGGBB, alpha 255
	};

	struct AIRoleDescription
	{
		QC_Str<char16_t> mySelectionName;
		QC_Str<char16_t> myDescription;
	};

	// Deletes any manager, then builds one from aDataRoot (the data
	// directory's root node). False, with no manager left, when Init fails.
	[[nodiscard]] static bool Create(const Ice* aDataRoot);
	static TVNO_RoleManager* GetInstance() { return ourInstance; }
	static void Destroy();

	~TVNO_RoleManager();
	TVNO_RoleManager(const TVNO_RoleManager&) = delete;
	TVNO_RoleManager& operator=(const TVNO_RoleManager&) = delete;

	// Reads the roles definition file; false (logged) on the first problem.
	[[nodiscard]] bool Init(const Ice* aDataRoot);

	// Null when no role has that key.
	const PlayerRole* GetRole(u32 aKey) const;
	// The role's id, or -1.
	s32 GetRoleForPlayer(u32 aKey) const;
	bool IsValidRole(u32 aKey) const;
	// Null when absent; the text lives as long as the manager.
	const char* GetMarkerModelFile(u32 aKey) const;
	// Copies the name into aFileOut, empty when absent; false when absent.
	bool GetMarkerModelFile(u32 aKey, QC_Str<char>& aFileOut) const;
	// Index among the selectable roles of the first armor role, else of the
	// first infantry role, else 0.
	s32 GetDefaultRoleIndex() const;
	// The role at the root of the key tree (the first role of the file); null
	// without roles. Its key is the default role of players without one.
	const PlayerRole* GetFirstRole() const;

	// Null for an id outside 0 to GetNumRoles() - 1.
	const PlayerRole* GetRoleById(s32 anId) const;
	// Null for an index outside the selectable roles.
	const PlayerRole* GetSelectableRole(s32 anIndex) const;
	s32 GetNumSelectableRoles() const { return mySelectableRoles.Count(); }
	s32 GetNumRolesWithoutFlags() const { return myNumRolesWithoutFlags; }
	s32 GetNumRoles() const { return myNumRoles; }
	f32 GetRoleSelectWaitTime() const { return myRoleSelectWaitTime; }
	const QC_GrowingArray<RoleColor>& GetRoleColors() const { return myRoleColors; }
	const QC_GrowingArray<AIRoleDescription>& GetAIRoleDescriptions() const { return myAIRoleDescriptions; }

private:
	TVNO_RoleManager();

	// Steps of Init, each false (logged) on failure.
	bool PrivReadRole(const Ice* anEntry, s32 anId, const char* aFileName);
	bool PrivReadAIDefinitions(const Ice* anEntry, PlayerRole& aRole, s32 anId);
	void PrivReadColors(const Ice* aFile);
	bool PrivBuildRolesById();

	static TVNO_RoleManager* ourInstance;

	f32 myRoleSelectWaitTime;
	QC_GrowingArray<RoleColor> myRoleColors;
	QC_KeyTree<PlayerRole*, u32> myRoles;
	QC_KeyTree<QC_Str<char>, u32> myMarkerModels;
	QC_GrowingArray<PlayerRole*> myRolesById;
	QC_GrowingArray<PlayerRole*> mySelectableRoles;
	QC_GrowingArray<AIRoleDescription> myAIRoleDescriptions;
	s32 myNumRolesWithoutFlags;
	s32 myNumRoles;
};
