// TVNP_FenceContainer: the fences of the props: one TVNP_Fence per rigid
// body of a prop's physics data whose first fence-marked element
// ("myIsFence") is a box or a capsule (other kinds are reported and
// passed over). Standing fences sit in a 48 x 48 grid (each in the cell of
// its position); knocked ones (by a unit driving into them, or by an
// explosion, after x-z distance / 30 seconds) fall in a list and then lie
// in a second grid. Craters re-seat them on the ground. A wreckable prop
// ("myIsWreckable") gets a car wreck instead, whose parts stand in the
// grid like fences (TVNP_CarWreck.h).
//
// Owns the fences and the wrecks; the props are borrowed (the prop
// container's, which outlives this container's use of them). Main thread
// only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Ice;
class IceOwner;
class PL3D_Primitives;
class PLP_Unit;
class TVNP_CarWreck;
class TVNP_Fence;
class TVNP_Prop;

class TVNP_FenceContainer
{
public:
	static constexpr s32 ourGridSide = 48;
	// Seconds of delay per unit of x-z distance from an explosion.
	static constexpr f32 ourBlastDelayPerUnit = 1.0f / 30.0f;

	TVNP_FenceContainer(f32 aMin, f32 aMax);
	~TVNP_FenceContainer();
	TVNP_FenceContainer(const TVNP_FenceContainer&) = delete;
	TVNP_FenceContainer& operator=(const TVNP_FenceContainer&) = delete;

	// The fences of a prop made inside the widened playfield: its type's
	// physics data (loaded once per name, lower-cased) parsed; nothing for a
	// type without a physics model.
	void AddProp(TVNP_Prop& aProp);
	// The fences (with aWreck: its parts) of aPhysics's rigid bodies for
	// aProp.
	void Parse(const Ice* aPhysics, TVNP_Prop& aProp, TVNP_CarWreck* aWreck = nullptr);
	// The road of the wrecks' hurt states to the props (the view's
	// prop-damaged event).
	void SetPropDamaged(const std::function<void(s32, s32, bool)>& aPropDamaged) { myPropDamaged = aPropDamaged; }
	// Every standing fence within aFenceRadius of aPosition starts falling
	// after its x-z distance / 30 seconds.
	void KnockFencesByExplosion(const QC_Vector3f& aPosition, f32 aFenceRadius, f32 aTreeRadius);
	// The standing fences near the unit (twice its type's size) that its
	// shape touches fall away from the point 100 velocity steps behind it.
	void KnockFencesByUnit(const PLP_Unit& aUnit, const QC_Vector3f& aVelocity);
	// The fences within aRadius (and every falling one) sit on the ground
	// again.
	void ReseatFences(const QC_Vector3f& aCentre, f32 aRadius);
	// Once a frame: the falling fences fall; those on the ground move to the
	// fallen grid; then the wrecks run, and those done go with their parts
	// still standing.
	void Update(f32 aFrameTime);
	const std::vector<TVNP_CarWreck*>& GetWrecks() const { return myWrecks; }

	s32 GetStandingCount() const;
	s32 GetFallingCount() const { return s32(myFalling.size()); }
	s32 GetFallenCount() const;
	const std::vector<TVNP_Fence*>& GetFalling() const { return myFalling; }
	// Every fence of the container, standing, falling and fallen.
	std::vector<TVNP_Fence*> GetAll() const;
	// The developer overlay: each fence a line between its end points,
	// green while it stands, yellow while it falls, red once it lies.
	void DrawDebug(PL3D_Primitives& aPrimitives) const;
	static constexpr u32 ourStandingColor = 0xFF00FF00u;
	static constexpr u32 ourFallingColor = 0xFFFFFF00u;
	static constexpr u32 ourFallenColor = 0xFFFF0000u;

private:
	using Grid = std::vector<std::vector<TVNP_Fence*>>;
	bool PrivCell(const QC_Vector3f& aPosition, s32& aCellX, s32& aCellZ) const;
	void PrivEnter(Grid& aGrid, TVNP_Fence* aFence);
	void PrivLeave(Grid& aGrid, TVNP_Fence* aFence);
	// The fences of the grid's cells within aRadius of (x, z).
	void PrivCollect(const Grid& aGrid, f32 anX, f32 aZ, f32 aRadius, std::vector<TVNP_Fence*>& aResult) const;

	f32 myMin;
	f32 myCellSize;
	Grid myStanding;
	std::vector<TVNP_Fence*> myFalling;
	Grid myFallen;
	std::vector<TVNP_Fence*> myResults;
	void PrivUpdateWrecks();

	std::vector<TVNP_CarWreck*> myWrecks;
	std::function<void(s32, s32, bool)> myPropDamaged;
	// The physics data by lower-cased name.
	std::map<std::string, std::unique_ptr<IceOwner>> myPhysics;
};
