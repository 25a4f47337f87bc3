// PLP_BuildingContainer: the client buildings of a map, made from the same
// prop instances as the props (the single-player, map and cinematics
// instance data): each instance whose type names a slot file, strictly
// inside the playfield, becomes a building with a virtual double in the
// line-of-sight container (kept by the prop container) and its start
// damage state from "myHealthLostPercentage" (fraction = 1 - lost: 0
// destroyed "HUR3"; below 0.33 "HUR2", health into max/4 .. 2 max/4; below
// 0.66 "HUR1", health into 2 max/4 .. 3 max/4; else standing). A building
// that cannot be made is made as a plain prop. The container keeps them in
// a list and in a 48 x 48 building grid over -270 .. 1806 (each in the one
// cell of its position, kept in its exclusive-grid slot 0) and answers the
// queries of the input, the effect scripts and the game events.
//
// One container per player view; GetInstance names it while it lives.
// Owns the buildings; the object containers, the prop container, the
// mission and the type set are borrowed. Main thread only.
#pragma once

#include "PLP_BuildingRelations.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <utility>
#include <vector>

class Ice;
class PLCO_MissionInfo;
class PLP_Building;
class PLP_UnitContainer;
class PL3D_Primitives;
class PL3D_World;
class PLCO_IGame;
class PLCO_IPlayer;
class QG_GuiDrawer;
class TVNO_BuildingTypeSet;
class TVNP_GameObjectContainer;
class TVNP_PropContainer;

// Who the buildings tell of a local player's garrison (player actions
// ENTER_BUILDING and EXIT_BUILDING) and the view's unit table the occupants
// are found in; each may be null.
struct PLP_BuildingGameLinks
{
	PLCO_IGame* myGame = nullptr;
	PLCO_IPlayer* myPlayer = nullptr;
	const PLP_UnitContainer* myUnits = nullptr;
};

// How the in-world interface draws the buildings' slot and health markers:
// its flag that hides them, the size of a marker (screen units at scale 1)
// and the scale (a fixed one, or by camera distance from the close scale at
// distance 0 to the distant scale at 1000, times the base), and the colours.
struct PLP_BuildingMarkerLook
{
	bool myHiddenFlag = false;
	bool myFixedSizeFlag = false;
	f32 myFixedScale = 1.0f;
	f32 myBaseScale = 1.0f;
	f32 myCloseScale = 1.0f;
	f32 myDistantScale = 0.5f;
	f32 myMarkerWidth = 0.012f;
	f32 myMarkerHeight = 0.012f;
	f32 myBarHeight = 0.004f;
	u32 myEmptySlotColour = 0x80000000u;
	u32 myBarBackColour = 0xC0000000u;
	u32 myOwnColour = 0xFF20C020u;
	u32 myAlliedColour = 0xFF2080E0u;
	u32 myEnemyColour = 0xFFE02020u;
	u32 myNeutralColour = 0xFFC0C0C0u;
	// The HUD's empty-slot icon centred on a screen point at a camera
	// distance, set by the view once its unit icons exist; none: the plain
	// rectangle in myEmptySlotColour.
	std::function<void(const f32 (&aPoint)[2], f32 aDistance)> myDrawEmptySlot;
};

class PLP_BuildingContainer : public PLP_BuildingRelations::Occupants
{
public:
	static constexpr s32 ourGridSide = 48;
	static constexpr f32 ourGridMin = -270.0f;
	static constexpr f32 ourGridMax = 1806.0f;

	PLP_BuildingContainer(TVNP_GameObjectContainer* aMain, TVNP_GameObjectContainer* aLineOfSight, TVNP_PropContainer* aProps,
		const PLCO_MissionInfo& aMission);
	virtual ~PLP_BuildingContainer();
	PLP_BuildingContainer(const PLP_BuildingContainer&) = delete;
	PLP_BuildingContainer& operator=(const PLP_BuildingContainer&) = delete;

	static PLP_BuildingContainer* GetInstance() { return ourInstance; }

	// The buildings of the instances (types from aTypes); false, logged,
	// when an instance names a type the mission lacks (the buildings made
	// so far stay).
	[[nodiscard]] bool Init(TVNO_BuildingTypeSet& aTypes);
	// One building at the place (angles in radians) with its start state
	// (aFraction: 1 - the health lost); false (logged) when it cannot be
	// made.
	bool CreateBuilding2(const Ice* aTypeNode, const Ice* anInstance, s32 anId, const char* aName, const QC_Vector3f& aPosition,
		const QC_Vector3f& anAngles, const f32 (&aColour)[3], f32 aFraction);

	PLP_Building* FindBuilding(s32 anId, s32* aCount = nullptr) const;
	// The game's building-created and building-damaged events; false
	// (logged) for an id of no building.
	bool ReportState(s32 anId, s32 aHealth, s32 aState, bool anEffectsFlag);
	// The buildings listed in the grid cells within aRadius of (x, z), into
	// the result array.
	const QC_GrowingArray<PLP_Building*>& GetBuildingsInRadius(f32 anX, f32 aZ, f32 aRadius);
	// The standing building (health above 0) the segment from anOrigin
	// along 1000 x aDirection hits nearest to the origin.
	PLP_Building* PickBuilding(const QC_Vector3f& aDirection, const QC_Vector3f& anOrigin, QC_Vector3f* aHit = nullptr) const;
	void RecountDestroyed();
	// An effect script's kill zone at aHit: every standing building in the
	// grid within anOuter whose x and z distances to the hit are both below
	// anInner is destroyed; one whose distances are both below anOuter has
	// its health clamped into [max / 4, max / 2] and takes "HUR2".
	void ApplyKillZone(const QC_Vector3f& aHit, f32 anInner, f32 anOuter);
	// The ids of the standing, selectable buildings of aTeam whose position
	// the 3D world's main view projects inside the screen rectangle (0..1
	// over the target, edges included), for the box selection.
	void CollectTeamBuildingsInRect(f32 aLeft, f32 aTop, f32 aRight, f32 aBottom, std::vector<s32>& anIdsOut, s32 aTeam) const;

	// The developer overlays of every building: collision boxes, model names.
	void DrawDebug(PL3D_Primitives& aPrimitives) const;
	void DrawNames(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld) const;
	// Each frame: every building's slot and health markers, in list order,
	// seen by a player of aLocalTeam.
	void DrawSlotMarkers(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld, s32 aLocalTeam);
	// How the in-world interface draws the markers (the defaults until it
	// gives its own).
	PLP_BuildingMarkerLook& GetMarkerLook() { return myMarkerLook; }

	const QC_GrowingArray<PLP_Building*>& GetBuildings() const { return myBuildings; }
	// The game and the local player the buildings tell of the local
	// player's garrisons, and the view's unit table (each may be null).
	void SetGameLinks(PLCO_IGame* aGame, PLCO_IPlayer* aPlayer, const PLP_UnitContainer* aUnits = nullptr);

	// The building relations' occupants (a key of no building changes
	// nothing); the in-game input learns of a unit entering a building
	// through the handler (the building, the unit; none: it learns
	// nothing).
	void AddOccupants(s32 aBuilding, u32 aCount, const u16* someUnits) override;
	void UnitEnteredBuilding(u16 aUnit, s32 aBuilding) override;
	void SetUnitEnteredHandler(std::function<void(PLP_Building&, u16)> aHandler) { myUnitEntered = std::move(aHandler); }
	void RemoveOccupant(s32 aBuilding, u16 aUnit) override;
	void RemoveOccupantQuiet(s32 aBuilding, u16 aUnit) override;
	s32 GetDestroyedCount() const { return myDestroyedCount; }

private:
	bool PrivWalkInstances(const Ice* anInstances);
	bool PrivCell(f32 anX, f32 aZ, s32& aCellX, s32& aCellZ) const;

	TVNP_GameObjectContainer* myMain;
	TVNP_GameObjectContainer* myLineOfSight;
	TVNP_PropContainer* myProps;
	const PLCO_MissionInfo& myMission;
	TVNO_BuildingTypeSet* myTypes = nullptr;
	QC_GrowingArray<PLP_Building*> myBuildings;
	std::vector<QC_GrowingArray<PLP_Building*>> myGrid;
	s32 myDestroyedCount = 0;
	QC_GrowingArray<PLP_Building*> myResults;
	PLP_BuildingGameLinks myGameLinks;
	PLP_BuildingMarkerLook myMarkerLook;
	std::function<void(PLP_Building&, u16)> myUnitEntered;

	static inline PLP_BuildingContainer* ourInstance = nullptr;
};
