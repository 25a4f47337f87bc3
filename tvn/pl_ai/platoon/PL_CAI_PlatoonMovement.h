// The rules of the platoons' movement and transports that need no game: the
// formation slots of a group move, the even spread of units over positions,
// the ride decision and one step of a transport relation. The platoon
// (PL_CAI_Platoon) feeds them from its units and the terrain and turns
// their answers into orders. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <vector>

struct PL_CAI_TransportRelation;

namespace PL_CAI_PlatoonMovement
{
	// A slot try of the formation: whether unit anIndex (in list order) may
	// stand at the position (its x and z above 0 are checked before).
	using SlotTest = std::function<bool(s32 anIndex, const QC_Vector3f& aPosition)>;

	// Tries past which a unit whose slot fails takes the first unit's
	// destination.
	static constexpr s32 ourMaxSlotTries = 50;

	// One unit's slot: its position, the try that gave it (-1: the
	// fall-back) and the column count when it was taken.
	struct Slot
	{
		QC_Vector3f myPosition;
		s32 myTry = -1;
		s32 myColumns = 0;
	};

	// The formation of aCount units around aTarget: columns = trunc(sqrt(n)
	// + 0.5); one try counter k for all units; slot k at aTarget +
	// aColumnAxis x (k mod columns) - aRowAxis x (k / columns); after each
	// try columns grows by 1 while columns^2 < k. A unit takes the first slot
	// that passes (x, z above 0 and aTest); once k passes 50 a failing unit
	// takes the first unit's slot (the first unit: the target).
	std::vector<Slot> PlaceFormationSlots(const QC_Vector3f& aTarget, const QC_Vector3f& aColumnAxis, const QC_Vector3f& aRowAxis, s32 aCount,
		const SlotTest& aTest);

	// The column and row axes of a move from aReference to aTarget: the
	// row axis the normalised direction x aRowSpacing, the column axis the
	// direction turned by -90 degrees in the ground plane x aColumnSpacing.
	void GetFormationAxes(const QC_Vector3f& aReference, const QC_Vector3f& aTarget, f32 aColumnSpacing, f32 aRowSpacing, QC_Vector3f& aColumnAxis,
		QC_Vector3f& aRowAxis);

	// Spreads units evenly over positions: each unit first goes to its
	// nearest position (2D, nearer than 4000; the lower index on a tie),
	// then, with quota q = max(n / m, 1), the first position holding fewer
	// than q takes the unit at a position holding more than q with the
	// smallest squared 3D distance / speed (speeds below 0.1 count as 0.1),
	// until every unit stands on its own position, no position is short, or
	// no position has a unit to give. Per unit the position index, -1 for a
	// unit with no position nearer than 4000. Any number of units and
	// positions.
	std::vector<s32> DistributeUnits(const std::vector<QC_Vector3f>& somePositions, const std::vector<QC_Vector3f>& someUnitPositions,
		const std::vector<f32>& someSpeeds);

	// Whether a squad rides: walking time dist(unit, target) / max(unit
	// speed, 0.1) against riding time (dist(transporter, unit) + dist(unit,
	// target)) / max(transporter speed, 0.1), 2D distances; rides when
	// walking takes more than riding + 10 s.
	bool ShouldRide(const QC_Vector3f& aUnit, f32 aUnitSpeed, const QC_Vector3f& aTarget, const QC_Vector3f& aTransporter, f32 aTransporterSpeed);

	// A transporter damaged past going on: below its last health and below
	// 0.6 of its maximum.
	bool IsTransportDamaged(s32 aHealth, s32 aLastHealth, s32 aMaxHealth);

	// What one step of a transport relation sees.
	struct TransportView
	{
		s32 myPassengerCount = 0;
		s32 myInsideCount = 0;
		// A passenger outside belongs to no squad (-1): wait.
		bool myOutsiderWithoutSquadFlag = false;
		// 2D distance of the transporter's move destination, and of the
		// transporter itself, to the relation's target.
		f32 myDestinationOffset = 0.0f;
		f32 myTransporterDistance = 0.0f;
		// The transporter's order state is moving.
		bool myTransporterMovingFlag = false;
		f32 myNow = 0.0f;
	};
	// What the step asks of the platoon.
	enum : s32
	{
		TRANSPORT_MOVE = 1,
		TRANSPORT_UNLOAD = 2,
		TRANSPORT_LOAD = 4,
	};
	enum : s32
	{
		STATE_LOADING = 0,
		STATE_DRIVING = 1,
		STATE_UNLOADING = 2,
		STATE_DONE = 3,
		STATE_ABORTED = 4,
	};
	// Seconds after which passengers that did not board are ordered in
	// again; the distance within which the transporter has arrived.
	static constexpr f32 ourReloadTime = 15.0f;
	static constexpr f32 ourArrivalDistance = 5.0f;
	// One step by the relation's state (loading, driving, unloading,
	// aborted; done does nothing): the relation's new state and load time,
	// and the orders to give (TRANSPORT_ bits; an unload before a load).
	s32 StepTransport(PL_CAI_TransportRelation& aRelation, const TransportView& aView);
}
