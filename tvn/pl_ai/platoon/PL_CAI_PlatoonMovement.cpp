/*
 * Works out from plain positions, speeds and counts where a moving group stands, which unit goes
 * where, whether a squad rides and what a transport does next. GetFormationAxes gives the axes
 * along which PlaceFormationSlots lays its grid, while DistributeUnits matches units to positions
 * that are already known. Nothing is kept between calls except the state and time in the transport
 * relation, so StepTransport is meant to be called repeatedly with a fresh view. The orders it
 * returns are bits for the caller to carry out.
 */
#include "PL_CAI_PlatoonMovement.h"

#include "PL_CAI_Distance2D.h"
#include "PL_CAI_TransportRelation.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locMaxDistributionDistance = 4000.0f;
	constexpr f32 locMinSpeed = 0.1f;
	constexpr f32 locRideMargin = 10.0f;
	constexpr f32 locDamagedHealth = 0.6f;
}

std::vector<PL_CAI_PlatoonMovement::Slot> PL_CAI_PlatoonMovement::PlaceFormationSlots(const QC_Vector3f& aTarget, const QC_Vector3f& aColumnAxis,
	const QC_Vector3f& aRowAxis, s32 aCount, const SlotTest& aTest)
{
	std::vector<Slot> slots(size_t(std::max(aCount, 0)));
	// Rounds to the nearest whole root: 5 units start with 2 columns, 7 with 3.
	s32 columns = s32(std::sqrt(f32(aCount)) + 0.5f);
	columns = std::max(columns, 1);
	s32 k = 0;
	for (s32 i = 0; i < aCount; ++i)
	{
		Slot& slot = slots[size_t(i)];
		for (;;)
		{
			const s32 column = k % columns;
			const s32 row = k / columns;
			const QC_Vector3f position = aTarget + aColumnAxis * f32(column) - aRowAxis * f32(row);
			// Kept because k and columns move on before the slot is recorded.
			const s32 tried = k;
			const s32 triedColumns = columns;
			++k;
			// With 2 columns, trying slot 4 makes k 5; 2 * 2 is less than 5, so slot 5 is laid out
			// with 3 columns, at column 2, row 1.
			if (columns * columns < k)
				++columns;
			if (position.x > 0.0f && position.z > 0.0f && aTest(i, position))
			{
				slot.myPosition = position;
				slot.myTry = tried;
				slot.myColumns = triedColumns;
				break;
			}
			// The counter is shared and never reset, so after the limit is passed each later unit
			// gets a single try before falling back. Slot 0 is filled by then, as units are placed
			// in order.
			if (k > ourMaxSlotTries)
			{
				slot.myPosition = i == 0 ? aTarget : slots[0].myPosition;
				slot.myTry = -1;
				slot.myColumns = triedColumns;
				break;
			}
		}
	}
	return slots;
}

void PL_CAI_PlatoonMovement::GetFormationAxes(const QC_Vector3f& aReference, const QC_Vector3f& aTarget, f32 aColumnSpacing, f32 aRowSpacing,
	QC_Vector3f& aColumnAxis, QC_Vector3f& aRowAxis)
{
	QC_Vector3f direction = aTarget - aReference;
	const f32 length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
	// A target on the reference point has no direction: the formation faces
	// along z.
	direction = length > 0.0f ? direction * (1.0f / length) : QC_Vector3f(0.0f, 0.0f, 1.0f);
	const f32 angle = -0.5f * 3.14159265f;
	// A direction along +z gives a column axis along +x. The column axis has no height, while the
	// row axis keeps the slope of the direction.
	const f32 c = std::cos(angle);
	const f32 s = std::sin(angle);
	aColumnAxis = QC_Vector3f(direction.x * c - direction.z * s, 0.0f, direction.x * s + direction.z * c) * aColumnSpacing;
	aRowAxis = direction * aRowSpacing;
}

std::vector<s32> PL_CAI_PlatoonMovement::DistributeUnits(const std::vector<QC_Vector3f>& somePositions, const std::vector<QC_Vector3f>& someUnitPositions,
	const std::vector<f32>& someSpeeds)
{
	const s32 n = s32(someUnitPositions.size());
	const s32 m = s32(somePositions.size());
	std::vector<s32> choice(size_t(n), -1);
	std::vector<s32> counts(size_t(m), 0);
	for (s32 u = 0; u < n; ++u)
	{
		f32 best = locMaxDistributionDistance;
		for (s32 p = 0; p < m; ++p)
		{
			const f32 distance = PL_CAI_Distance2D(someUnitPositions[size_t(u)], somePositions[size_t(p)]);
			if (distance < best)
			{
				best = distance;
				choice[size_t(u)] = p;
			}
		}
		if (choice[size_t(u)] >= 0)
			++counts[size_t(choice[size_t(u)])];
	}
	if (m == 0 || n <= 1)
		return choice;
	// 7 units on 3 positions give a quota of 2 and may end as 3, 2, 2: no position is short, so
	// the spare unit stays. The floor of 1 serves fewer units than positions.
	const s32 quota = std::max(n / m, 1);
	// Each move takes a unit from a position above the quota to one below
	// it, so the balancing ends; it also ends when no position has a unit
	// to give.
	for (;;)
	{
		s32 exact = 0;
		s32 open = -1;
		for (s32 p = 0; p < m; ++p)
		{
			exact += counts[size_t(p)] == quota ? 1 : 0;
			if (open < 0 && counts[size_t(p)] < quota)
				open = p;
		}
		if (exact == n || open < 0)
			break;
		s32 donor = -1;
		f32 bestCost = 0.0f;
		for (s32 u = 0; u < n; ++u)
		{
			const s32 at = choice[size_t(u)];
			if (at < 0 || counts[size_t(at)] <= quota)
				continue;
			const QC_Vector3f delta = someUnitPositions[size_t(u)] - somePositions[size_t(open)];
			const f32 speed = std::max(u < s32(someSpeeds.size()) ? someSpeeds[size_t(u)] : 0.0f, locMinSpeed);
			// Favours fast units: one 20 away at speed 10 costs 400 / 10 = 40 and is moved before
			// one 10 away at speed 2, which costs 50.
			const f32 cost = (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z) / speed;
			if (donor < 0 || cost < bestCost)
			{
				donor = u;
				bestCost = cost;
			}
		}
		if (donor < 0)
			break;
		--counts[size_t(choice[size_t(donor)])];
		choice[size_t(donor)] = open;
		++counts[size_t(open)];
	}
	return choice;
}

bool PL_CAI_PlatoonMovement::ShouldRide(const QC_Vector3f& aUnit, f32 aUnitSpeed, const QC_Vector3f& aTarget, const QC_Vector3f& aTransporter,
	f32 aTransporterSpeed)
{
	const f32 walk = PL_CAI_Distance2D(aUnit, aTarget) / std::max(aUnitSpeed, locMinSpeed);
	const f32 ride = (PL_CAI_Distance2D(aTransporter, aUnit) + PL_CAI_Distance2D(aUnit, aTarget)) / std::max(aTransporterSpeed, locMinSpeed);
	return walk > ride + locRideMargin;
}

bool PL_CAI_PlatoonMovement::IsTransportDamaged(s32 aHealth, s32 aLastHealth, s32 aMaxHealth)
{
	return aHealth < aLastHealth && f32(aHealth) < locDamagedHealth * f32(aMaxHealth);
}

s32 PL_CAI_PlatoonMovement::StepTransport(PL_CAI_TransportRelation& aRelation, const TransportView& aView)
{
	s32 orders = 0;
	switch (aRelation.myTransportState)
	{
	case STATE_LOADING:
		// An empty relation is passed on to driving, which ends it on the next step.
		if (aView.myPassengerCount == 0 || aView.myInsideCount == aView.myPassengerCount)
		{
			aRelation.myTransportState = STATE_DRIVING;
			if (aView.myPassengerCount > 0 && (aView.myDestinationOffset > ourArrivalDistance || !aView.myTransporterMovingFlag))
				orders |= TRANSPORT_MOVE;
		}
		else if (!aView.myOutsiderWithoutSquadFlag && aView.myNow > aRelation.myCreationTime + ourReloadTime)
		{
			orders |= TRANSPORT_UNLOAD | TRANSPORT_LOAD;
			// Restarting the time gives the passengers another full wait before the next reload;
			// without it the orders would repeat on each step.
			aRelation.myCreationTime = aView.myNow;
		}
		break;
	case STATE_DRIVING:
		// Some but not all passengers outside means unloading has begun, so the state follows
		// without a second unload order.
		if (aView.myPassengerCount == 0 || aView.myInsideCount == 0)
			aRelation.myTransportState = STATE_DONE;
		else if (aView.myInsideCount < aView.myPassengerCount)
			aRelation.myTransportState = STATE_UNLOADING;
		else
		{
			if (aView.myDestinationOffset > ourArrivalDistance)
				orders |= TRANSPORT_MOVE;
			if (aView.myTransporterDistance <= ourArrivalDistance)
			{
				orders |= TRANSPORT_UNLOAD;
				aRelation.myTransportState = STATE_UNLOADING;
			}
		}
		break;
	case STATE_UNLOADING:
		if (aView.myInsideCount == 0)
			aRelation.myTransportState = STATE_DONE;
		break;
	case STATE_ABORTED:
		// Orders the unload once and then waits in the unloading state until nobody is inside.
		orders |= TRANSPORT_UNLOAD;
		aRelation.myTransportState = STATE_UNLOADING;
		break;
	default:
		break;
	}
	return orders;
}
