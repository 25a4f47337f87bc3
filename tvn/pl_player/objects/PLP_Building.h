// PLP_Building: the client side of a building that infantry can garrison: a
// prop (kind 2) with its type's model, its physical representation (the
// type's physics file) and death effect, the places where units enter and
// leave (access points), the damage state with its animation and physics
// state, the health as the client knows it, and the units inside with their
// squads and owner.
//
// Damage states with H the type's maximum health (integer division):
//
//   state  animation  health band
//   0      "STND"     at least 3H/4
//   1      "HUR1"     2H/4 .. 3H/4
//   2      "HUR2"     H/4 .. 2H/4
//   3      "HUR3"     0; destroyed once: a death model of the death effect
//                     replaces the model (kind 1 also shows it and plays a
//                     death sound; kind 2 is silent, for a restored state)
//
// Made by the building container (PLP_BuildingContainer) from the map's
// prop instances; the container owns it and hands it the links to the
// view: the game it tells of a local player's garrison and the view's unit
// table (without one, the current table, PLP_UnitContainer::GetCurrent).
// Main thread only.
#pragma once

#include "PLP_CameraObstacle.h"
#include "QC_GrowingArray.h"
#include "TVNP_Prop.h"

#include <string>
#include <vector>

class PL3D_Primitives;
class PL3D_World;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_MapOverlay;
class PLCO_PlayerInfo;
class PLP_PhysRep;
class QG_GuiDrawer;
class PLP_Unit;
struct PLP_BuildingGameLinks;
struct PLP_BuildingMarkerLook;
class TVNO_BuildingType;
class TVNP_DeathEffect;

class PLP_Building : public TVNP_Prop, public PLP_CameraObstacle
{
public:
	using GameLinks = PLP_BuildingGameLinks;
	enum : s32
	{
		KIND_NONE = 0,
		KIND_VISIBLE = 1, // a death model in the world and a death sound
		KIND_SILENT = 2,  // a state restored without effects
	};
	enum : u32
	{
		ACTION_ENTER_BUILDING = 38,
		ACTION_EXIT_BUILDING = 39,
	};
	static constexpr f32 ourDoorRingStep = 2.0f;
	static constexpr f32 ourDoorRingLimit = 20.0f;
	static constexpr f32 ourFullCircle = 6.28f;

	// A building initialised at the place (angles in radians: heading,
	// pitch, bank); null (logged) when Init fails.
	[[nodiscard]] static PLP_Building* Create(TVNO_BuildingType& aType, const QC_Vector3f& aPosition, const QC_Vector3f& anAngles,
		s32 anId, const char* aName, const Ice* anInstance, const f32 (&aColour)[3], const GameLinks* aLinks);
	PLP_Building(s32 anId, TVNO_BuildingType& aType, const char* aName, const QC_Vector3f& aPosition);
	~PLP_Building() override;

	// The prop, the physical representation and death effect, the access
	// points (false, logged, when no door leads onto the navigation mesh),
	// the map overlay.
	bool Init(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation, const f32 (&aColour)[3], u8 anAlpha,
		const Ice* anInstance) override;
	s32 GetObjectType() const override { return 2; }

	// The damage state (0..3, others as 0) with its health band, physics
	// state and animation; state 3 destroys the building once (aKind:
	// KIND_VISIBLE, KIND_SILENT). True.
	bool ChangeBuildingVisualRep(s32 aState, s32 aKind);
	// Stores the health; falling below a quarter of the maximum warns the
	// squad of the first occupant.
	void SetHealth(s32 aHealth);
	s32 GetHealth() const { return myHealth; }
	s32 GetMaxHealth() const;
	bool IsDestroyed() const { return !myIntactFlag; }

	// Occupants (unit ids of the current unit table; ids of no unit are
	// skipped).
	void AddOccupants(const u16* someUnits, u32 aCount);
	// The unit leaves and is shown again.
	void RemoveOccupant(u16 aUnit);
	// The unit leaves without being shown again (it is going away).
	void RemoveOccupantQuiet(u16 aUnit);
	void EvictAll();
	// Health below 0: no owners, occupants or squads.
	void ClearOccupants();
	s32 FindSquad(s32 aSquad) const;
	s32 GetSquadCount() const { return mySquads.Count(); }
	bool HasLocalOccupant() const;
	bool HasVisibleOccupant() const;
	void CollectOccupants(const PLCO_PlayerInfo* aPlayer, std::vector<u16>& anIdsOut) const;
	// The first armed occupant without a current shooter, or whose current
	// shooter reaches aPoint from the building's position.
	bool FindOccupantInRange(const QC_Vector3f& aPoint) const;
	// Every occupant's alpha 255 - min(510 - 2 aValue, 255), white at 255,
	// black below.
	void FadeOccupants(s32 aValue);
	// The strategy camera's collision and fade: the building's collision
	// instance and position; the fade's alpha on the representation, its
	// colour on the model and the representation, the occupants faded with
	// the alpha.
	const TVNO_CollisionInstance& GetCameraCollision() const override { return myCollision; }
	QC_Vector3f GetCameraTarget() const override { return myCollision.GetPosition(); }
	void SetCameraFade(u32 anAlpha, u32 aColour) override;
	const QC_GrowingArray<u16>& GetOccupants() const { return myOccupants; }
	const QC_GrowingArray<s32>& GetSquads() const { return mySquads; }
	bool IsOccupied() const { return myOccupiedFlag; }
	// The type's number of slots.
	s32 GetSlotCount() const { return mySlotCount; }
	const PLCO_PlayerInfo* GetOwnerPlayer() const { return myOwnerPlayer; }
	s32 GetOwnerTeam() const { return myOwnerTeam; }
	bool IsSelectable() const { return myOccupiedFlag; }

	// Developer overlays: the collision box (axis-aligned for an
	// axis-aligned shape, else turned with it) in translucent white, and
	// the model's file name (lower case) at the building, white for the
	// dummy models and green for the others.
	static constexpr u32 ourDebugBoxColor = 0x3EFFFFFFu;
	static constexpr u32 ourDummyNameColor = 0xFFFFFFFFu;
	static constexpr u32 ourNameColor = 0xFF7FFF00u;
	void DrawDebug(PL3D_Primitives& aPrimitives) const;
	// The slot markers over the building and its health bar below them,
	// through the GUI drawer at the building's place on the main view
	// (nothing for a ruin, off screen, or while the interface hides
	// markers). One marker per slot of the type once the occupants have
	// stayed the same for ourMarkerSettleTime, else one per occupant squad;
	// the squads' markers in the owner's colour (aLocalTeam: the viewer's
	// team).
	static constexpr f32 ourMarkerSettleTime = 0.15f;
	void DrawSlotMarkers(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld, const PLP_BuildingMarkerLook& aLook, s32 aLocalTeam);
	// As DrawSlotMarkers with the building's place on the screen (0..1,
	// the top of the building) and the camera's distance to it.
	void DrawSlotMarkersAt(QG_GuiDrawer& aDrawer, const f32 (&aScreen)[2], f32 aCameraDistance, const PLP_BuildingMarkerLook& aLook,
		s32 aLocalTeam);
	// The marker scale at a camera distance.
	static f32 GetMarkerScale(const PLP_BuildingMarkerLook& aLook, f32 aCameraDistance);
	// The owner's colour of the markers.
	u32 GetMarkerColour(const PLP_BuildingMarkerLook& aLook, s32 aLocalTeam) const;
	// True once the occupants have stayed the same for ourMarkerSettleTime
	// at aTime (a change made at aTime keeps the markers as they were).
	bool UpdateMarkerTiming(f32 aTime);
	void DrawName(QG_GuiDrawer& aDrawer, const PL3D_World& aWorld) const;
	std::string GetModelName() const;

	TVNO_BuildingType& GetBuildingType() const { return myBuildingType; }
	const QC_GrowingArray<QC_Vector3f>& GetAccessPoints() const { return myAccessPoints; }
	const QC_Vector3f& GetSize() const { return mySize; }
	s32 GetCreationState() const { return myCreationState; }
	PLP_PhysRep* GetPhysRep() const { return myPhysRep; }
	const TVNP_DeathEffect* GetDeathEffect() const { return myDeathEffect; }
	// The death model's representation once destroyed visibly (owned; the
	// world lists it).
	PL3D_Rep* GetDeathRep() const { return myDeathRep; }
	PLCO_MapOverlay* GetMapOverlay() const { return myMapOverlay; }
	// The times the health fell below a quarter of the maximum.
	s32 GetHealthWarningCount() const { return myHealthWarningCount; }
	// The state names the physical and 3D representations were last given.
	const char* GetVisualState() const { return GetStateName(myDamageState); }

private:
	bool PrivCalcAccessPoints(const QC_Vector3f& aPosition, const QC_Matrix33& aRotation);
	void PrivDestroy(s32 aKind);
	// The occupant leaves the lists (order kept); its squad goes when no
	// other occupant is of it. aShowFlag: the unit is shown again.
	void PrivRemove(u16 aUnit, bool aShowFlag);
	void PrivClearOwners();
	void PrivTell(u32 anAction) const;
	void PrivOccupantsChanged();
	static void PrivRestore(PLP_Unit& aUnit);
	// The unit of the view's table (the current table without links).
	PLP_Unit* PrivUnit(u16 anId) const;

	TVNO_BuildingType& myBuildingType;
	const GameLinks* myLinks = nullptr;
	QC_Vector3f mySize;
	s32 mySlotCount = 0;
	const PLCO_PlayerInfo* myOwnerPlayer = nullptr;
	s32 myOwnerTeam = -1;
	bool myOwnerIsLocalFlag = false;
	s32 myCreationState = 0;
	QC_Vector3f myPosition;
	bool myIntactFlag = true;
	s32 myHealth = 0;
	QC_GrowingArray<QC_Vector3f> myAccessPoints;
	QC_GrowingArray<s32> mySquads;
	QC_GrowingArray<u16> myOccupants;
	bool myOccupiedFlag = false;
	PLCO_MapOverlay* myMapOverlay = nullptr;
	PLP_PhysRep* myPhysRep = nullptr;
	TVNP_DeathEffect* myDeathEffect = nullptr;
	PL3D_Rep* myDeathRep = nullptr;
	s32 myHealthWarningCount = 0;
	// Marker timing: the last change of the occupants, the time the markers
	// settled since, and whether they are shown settled.
	f32 myMarkerChangeTime = -1000.0f;
	f32 myMarkerStableSinceTime = -1000.0f;
	bool myMarkerShownFlag = true;
};
