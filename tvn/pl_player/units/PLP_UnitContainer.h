// PLP_UnitContainer: the client unit table of the player view, 512 slots
// indexed by unit id (an id of 512 or more, or an empty slot, names no
// unit). It is the only way client units are made, found and removed: the
// unit events pass through it, the interface and the HUD find units by id or
// by place through it, and once a frame it updates every unit and keeps the
// units' cells of its 48 x 48 unit grid (over -270 .. 1806 on x and z) up to
// date. It also holds the icons of the combined types.
//
// The table publishes itself as the current table (GetCurrent) while it
// lives; unit-level code that needs it reads it there.
//
// Picking and area queries (PLP_UnitPicking.cpp) work on the units'
// projected screen rectangles, their selection radii, their models and the
// unit grid, always in slot order.
//
// Main thread only.
#pragma once

#include "PLP_Unit.h"
#include "QC_List.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class PLCO_PlayerInfo;
class PLCO_UnitType;
class PLP_AnimationTable;
class TVNP_CNMH_Container;
class PLP_BuildingRelations;
class PLP_SquadContainer;
class PLP_UnitRelations;
class PLCO_BitArray;

class PLP_UnitContainer
{
public:
	enum : u32
	{
		NUM_SLOTS = 512,
		GRID_SIDE = 48,
		NUM_COMBINED_TYPE_ICONS = 10,
		SPAWN_SOURCE_UNFROZEN = 4,
	};
	static constexpr f32 ourGridMin = -270.0f;
	static constexpr f32 ourGridMax = 1806.0f;

	// What a unit-create event gives the table: the unit's values (the
	// table fills in the local player, the relations and the squads) and
	// where the unit comes from.
	struct CreateInfo : PLP_Unit::CreateInfo
	{
		s32 mySpawnSource = 0;
	};


	// aRelations and aSquads (not owned) are handed to every unit;
	// aLocalPlayer is the local player's record; aDataRoot: the data root
	// whose "myPlayState.myCombinedTypes" names the icons (null: the
	// current data directory's).
	PLP_UnitContainer(PLP_UnitRelations& aRelations, PLP_SquadContainer& aSquads, const PLCO_PlayerInfo* aLocalPlayer);
	~PLP_UnitContainer();
	PLP_UnitContainer(const PLP_UnitContainer&) = delete;
	PLP_UnitContainer& operator=(const PLP_UnitContainer&) = delete;

	static PLP_UnitContainer* GetCurrent() { return ourCurrent; }

	// The effect container every unit made from now on asks for its
	// projectiles and models (not owned; none: they show none).
	void SetEffects(PLP_UnitEffects* anEffects) { myEffects = anEffects; }
	// The view's unit voice feedback and combat grid every unit made from
	// now on reports to (not owned; none: they are silent).
	void SetUnitFeedback(PLP_UnitVoice* aFeedback) { myUnitFeedback = aFeedback; }
	// The animation table the infantry made from now on plays (not owned;
	// none: infantry plays its parts' animations by name and index).
	void SetAnimationTable(const PLP_AnimationTable* aTable) { myAnimationTable = aTable; }
	// The view's unit-building relations (not owned; none: a removed unit
	// leaves no building relation behind to drop).
	void SetBuildingRelations(PLP_BuildingRelations* aRelations) { myBuildingRelations = aRelations; }
	// The fortification zones, told when the unit standing at one goes
	// (borrowed; null: none).
	void SetFortifications(TVNP_CNMH_Container* aFortifications) { myFortifications = aFortifications; }

	// Null (nothing made) for an id of 512 or more, an occupied slot, a unit
	// that cannot be made or a type whose default state does not exist.
	PLP_Unit* CreateUnit(const CreateInfo& anInfo);
	// The unit leaves without a death, its unit and building relations with
	// it; false when there is none.
	bool RemoveUnit(u16 aUnit);
	// The unit dies; false when there is none. (The death effects come with
	// the effect container.)
	bool DestroyUnit(u16 aUnit, bool aDeathEffectFlag);
	PLP_Unit* GetUnit(u16 aUnit) const { return aUnit < NUM_SLOTS ? mySlots[aUnit] : nullptr; }
	u32 GetUnitCount() const { return myUnitCount; }
	// Once a frame: every unit in slot order, its grid cell kept.
	void Update();
	// The line-of-sight set: each unit's bit (i in byte i / 8, bit i % 8).
	void ApplyVisibility(const PLCO_BitArray& aSet);
	// Every unit frozen (the presentation's freeze), or resumed.
	void SetFrozen(bool aFrozenFlag);
	bool IsFrozen() const { return myFrozenFlag; }
	void AlertInfantryNear(u16 aUnit);
	void ClearHitFlags();
	s32 GetTotalMaintenance(const PLCO_PlayerInfo* anOwner) const;
	const char* GetCombinedTypeIcon(s32 aCombinedType) const;
	void DeleteAllUnits();
	// The units made before the client script host started that wait for
	// its script movers get them, in slot order (PLP_Unit::
	// CreateWaitingScriptMover); the host calls it once it has installed
	// PLP_Mover::ourScriptMoverFactory. Returns how many got one.
	u32 CreateWaitingScriptMovers();
	// Every unit's developer overlay, in slot order (PLP_Unit::DrawDebug).
	void DrawDebug(const PLP_Unit::DebugEntries& anEntries, PL3D_Primitives& aPrimitives, QG_GuiDrawer* aDrawer,
		const PL3D_World* aWorld) const;

	// Walks the occupied slots in slot order: First moves to the first unit,
	// Next to the one after the current; done once it has visited as many
	// units as the table holds (a unit added or removed during the walk is
	// not accounted for).
	class Iterator : public QC_Iterator<PLP_Unit*>
	{
	public:
		explicit Iterator(const PLP_UnitContainer& aTable) : myTable(aTable) {}
		bool First() override
		{
			myVisited = 0;
			mySlot = PrivNextFrom(0);
			return mySlot < NUM_SLOTS;
		}
		bool IsDone() const override { return myVisited >= myTable.myUnitCount; }
		PLP_Unit* Get() const override { return mySlot < NUM_SLOTS ? myTable.mySlots[mySlot] : nullptr; }
		bool Next() override
		{
			if (IsDone())
				return false;
			mySlot = PrivNextFrom(mySlot + 1);
			myVisited = mySlot < NUM_SLOTS ? myVisited + 1 : u16(myTable.myUnitCount);
			return true;
		}

	private:
		u16 PrivNextFrom(u32 aSlot) const
		{
			while (aSlot < NUM_SLOTS && !myTable.mySlots[aSlot])
				++aSlot;
			return u16(aSlot);
		}
		const PLP_UnitContainer& myTable;
		u16 mySlot = NUM_SLOTS;
		u16 myVisited = 0;
	};

	// Walks the units in slot order.
	template <typename F>
	void ForEach(F&& aFunction) const
	{
		for (PLP_Unit* unit : mySlots)
			if (unit)
				aFunction(*unit);
	}

	// The unit grid.
	static s32 GridCell(f32 aCoordinate);
	// The column and row the grid lists the unit in; (-1, -1) for none.
	std::array<s32, 2> GetGridCell(u16 aUnit) const;
	// The grid entries within aRadius of (x, 0, z), cell by cell.
	void GetUnitsInRadius(f32 aX, f32 aZ, f32 aRadius, std::vector<PLP_Unit*>& aResult) const;

	// --- Picking and area queries (PLP_UnitPicking.cpp) ---

	// What the picking reads of the interface and the camera.
	struct PickContext
	{
		// The cursor, in screen pixels.
		f32 myMouse[2] = { 0.0f, 0.0f };
		// The local player's team.
		s32 myLocalTeam = 0;
		// The world's projection of a point: true with the screen pixel
		// when it is on screen.
		std::function<bool(const QC_Vector3f&, f32 (&)[2])> myProject;
		// The projected size in pixels of a world length at a point.
		std::function<f32(const QC_Vector3f&, f32)> myProjectedSize;
		// The squads of the user's selection.
		std::vector<s32> mySelectedSquads;
		// The unit the in-world interface marks, with its expiry.
		s32 myMarkedUnit = -1;
		f32 myMarkedUntil = 0.0f;
		// The selection's targeting answer for a unit (3: no target).
		std::function<s32(const PLP_Unit&)> myTargeting;
	};
	bool IsPickable(const PLP_Unit& aUnit) const;
	bool MatchesTypeMask(s32 aTypeMask, const PLP_Unit& aUnit, bool aSkipRestrictionFlag, const PickContext& aContext) const;
	PLP_Unit* PickUnitAlongRay(const QC_Vector3f& anOrigin, const QC_Vector3f& aDirection, bool anOwnTeamFlag,
		bool& aScreenHitFlag, bool aSkipRestrictionFlag, s32 aTypeMask, const PickContext& aContext);
	PLP_Unit* PickUnit(const QC_Vector3f& anEnd, const QC_Vector3f& anOrigin, bool anOwnTeamFlag, bool& aScreenHitFlag,
		bool aSkipRestrictionFlag, s32 aTypeMask, const PickContext& aContext);
	PLP_Unit* FindUnitAt(f32 aX, f32 aZ) const;
	// Appends to aList (dropped past aRoom entries) the units of anOwner
	// (null: of any owner) that the screen rectangle meets.
	void CollectUnitsInRect(f32 aX0, f32 aY0, f32 aX1, f32 aY1, std::vector<u16>& aList, u32 aRoom,
		const PLCO_PlayerInfo* anOwner, const PickContext& aContext) const;
	void CollectUnitsOfTypeNear(const PLCO_UnitType* aType, const PLCO_PlayerInfo* anOwner, f32 aX, f32 aZ, f32 aRadius,
		std::vector<u16>& aList, u32 aRoom) const;
	void CollectSquadMates(std::vector<u16>& aList, u32 aRoom, const PLP_Unit& aUnit) const;
	const std::vector<PLP_Unit*>& GetPickCandidates() const { return myPickCandidates; }
	PLP_Unit* GetLastPickedBuildingUnit() const { return myLastPickedBuildingUnit; }

private:
	void PrivEnterGrid(PLP_Unit& aUnit);
	void PrivLeaveGrid(u16 aUnit);
	bool PrivRemove(u16 aUnit);
	// The centre of the unit model's bounding sphere in the world.
	static QC_Vector3f PrivModelCentre(const PLP_Unit& aUnit);

	static inline PLP_UnitContainer* ourCurrent = nullptr;

	PLP_UnitRelations& myRelations;
	PLP_SquadContainer& mySquads;
	PLP_UnitEffects* myEffects = nullptr;
	PLP_UnitVoice* myUnitFeedback = nullptr;
	PLP_BuildingRelations* myBuildingRelations = nullptr;
	TVNP_CNMH_Container* myFortifications = nullptr;
	const PLP_AnimationTable* myAnimationTable = nullptr;
	const PLCO_PlayerInfo* myLocalPlayer;
	std::array<PLP_Unit*, NUM_SLOTS> mySlots{};
	u32 myUnitCount = 0;
	bool myFrozenFlag = false;
	std::vector<PLP_Unit*> myPickCandidates;
	PLP_Unit* myLastPickedBuildingUnit = nullptr;
	std::vector<std::vector<u16>> myGrid;
	std::array<std::array<s32, 2>, NUM_SLOTS> myGridCells{};
	std::array<std::string, NUM_COMBINED_TYPE_ICONS> myIcons;
	std::array<bool, NUM_COMBINED_TYPE_ICONS> myIconFlags{};
};
