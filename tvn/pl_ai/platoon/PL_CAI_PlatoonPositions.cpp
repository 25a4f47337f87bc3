/*
 * Chooses standing places around a centre for a group of units and can then spread units that
 * share a place into rows. GetPositionsForUnits drives the work: it sorts the units into range
 * bands by distance, has candidate points searched for each occupied band, places the units by
 * their slot's mode and finally applies the formation. The placement helpers share one Work object
 * and mostly remove a candidate once it is used, so their order decides who gets which point.
 * Searches and terrain tests go through a PositionMap, which MapScope supplies or builds from the
 * terrain data. Points are stored as x and z in a two-dimensional vector, and (-1, -1) means that
 * no place was found.
 */
#include "PL_CAI_PlatoonPositions.h"

#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_Type.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
	constexpr f32 locPi = 3.14159265f;
	// The starting value of the nearest-point searches. The comparisons are strict, so a candidate
	// this far away or farther is not chosen.
	constexpr f32 locFar = 1000000.0f;
	constexpr s32 locHoldAreaSP = 14;
	constexpr s32 locHoldAreaSPLine = 15;
	// The unit category of infantry.
	constexpr s32 locPositionsInfantryCategory = 0;
	const QC_Vector2f locNone(-1.0f, -1.0f);

	f32 locDistance(const QC_Vector2f& aPoint, const QC_Vector3f& aPosition)
	{
		const f32 dx = aPoint.x - aPosition.x;
		const f32 dz = aPoint.y - aPosition.z;
		return std::sqrt(dx * dx + dz * dz);
	}

	f32 locDistance(const QC_Vector2f& aFirst, const QC_Vector2f& aSecond)
	{
		const f32 dx = aFirst.x - aSecond.x;
		const f32 dz = aFirst.y - aSecond.y;
		return std::sqrt(dx * dx + dz * dz);
	}

	// Consumes entry anIndex (the last one moves into its place).
	void locTake(PL_CAI_PlatoonPositions::Points& someCandidates, s32 anIndex)
	{
		// The order of the list changes and the last entry's index becomes invalid. Code that
		// keeps other indices or a parallel list has to allow for that.
		const s32 last = someCandidates.Count() - 1;
		someCandidates[anIndex] = someCandidates[last];
		someCandidates.SetSize(last);
	}

	// The candidate nearest to aPosition; -1 for an empty list.
	s32 locNearest(const PL_CAI_PlatoonPositions::Points& someCandidates, const QC_Vector3f& aPosition)
	{
		s32 best = -1;
		f32 bestDistance = locFar;
		for (s32 i = 0; i < someCandidates.Count(); ++i)
		{
			const f32 d = locDistance(someCandidates[i], aPosition);
			if (d < bestDistance)
			{
				bestDistance = d;
				best = i;
			}
		}
		return best;
	}

	// The names end in a comma because the range searches append one per failed try to a single
	// log line.
	const char* locResultName(s32 aCode)
	{
		switch (aCode)
		{
		case PL_CAI_POS_LOSBLOCKED:
			return "PL_CAI_POS_LOSBLOCKED,";
		case PL_CAI_POS_PATHBLOCKED:
			return "PL_CAI_POS_PATHBLOCKED,";
		case PL_CAI_POS_BLOCKED:
			return "PL_CAI_POS_BLOCKED,";
		default:
			return "Unknown type,";
		}
	}

	void locLogTerrainIdZero(const std::vector<PL_CAI_PlatoonPositions::Unit>& someUnits)
	{
		QC_LOG("Terrain id 0 returned.");
		QC_LOG("Unit count: %i", s32(someUnits.size()));
		for (const PL_CAI_PlatoonPositions::Unit& unit : someUnits)
			QC_LOG("Unit Id: %i, Unit pathtype: %i, Unit TerrainId: %i", unit.myId, unit.myMovementClass, unit.myTerrainId);
	}

	// The working data of one search.
	struct Work
	{
		// The three references belong to the caller of the search, so a Work must not outlive that
		// call. myOut runs parallel to myUnits, and writing to it fills the caller's result
		// directly.
		const std::vector<PL_CAI_PlatoonPositions::Unit>& myUnits;
		std::vector<QC_Vector2f>& myOut;
		const QC_Vector3f& myCentre;
		PL_CAI_PlatoonPositions::Points myCandidates[PL_CAI_PlatoonPositions::NUM_BANDS] = {};
		// Per band and mode (0, 1, 2) the unit indices.
		std::vector<s32> myModeUnits[PL_CAI_PlatoonPositions::NUM_BANDS][3] = {};
		// The bearing recorded by the outermost placement of mode 0 and 2.
		f32 myBearing[3] = { PL_CAI_PlatoonPositions::ourNoBearing, PL_CAI_PlatoonPositions::ourNoBearing,
			PL_CAI_PlatoonPositions::ourNoBearing };

		// Every unit of the band and mode gets the same point. They stand apart only if a
		// formation spreads them afterwards.
		void Give(s32 aBand, s32 aMode, const QC_Vector2f& aPoint)
		{
			for (s32 unit : myModeUnits[aBand][aMode])
				myOut[size_t(unit)] = aPoint;
		}
		// The first unit listed for the band and mode, whose position decides between candidates.
		// The list must not be empty, so callers check that first or take the band from
		// HighestBand.
		const QC_Vector3f& Lead(s32 aBand, s32 aMode) const { return myUnits[size_t(myModeUnits[aBand][aMode][0])].myPosition; }
		s32 HighestBand(s32 aMode) const
		{
			for (s32 band = PL_CAI_PlatoonPositions::NUM_BANDS - 1; band >= 0; --band)
				if (!myModeUnits[band][aMode].empty())
					return band;
			return -1;
		}
	};

	// The units of one band and mode stand in rows (formation 1, 2 or 3:
	// rows of 2, 4 or 100): each row's head keeps its place, the next
	// waiting units take places 15 apart to either side of it, across the
	// line to the centre, alternating sides from the positive one. A place
	// must be walkable for the lead's movement class, on the group's
	// terrain id and reachable in a line from the centre; a rejected place
	// closes its side. Units left when the rows are done keep their places.
	void locSpreadBandInFormation(const PL_CAI_PlatoonPositions::PositionMap& aMap, Work& aWork, const std::vector<s32>& someBandUnits,
		s32 aFormation, u16 aTerrainId)
	{
		constexpr f32 spacing = 15.0f;
		const s32 count = s32(someBandUnits.size());
		const s32 perRowOf[] = { 0, 2, 4, 100 };
		s32 perRow = perRowOf[aFormation];
		// Only full rows are counted, but at least one. Five units in formation 1 give two rows of
		// two, and the fifth keeps its place. Seven units in formation 3 give 7 / 100 = 0, raised
		// to one row, whose length is then cut from 100 to 7.
		const s32 rows = std::max(1, count / perRow);
		perRow = std::min(perRow, count);
		// The lead here is the first unit of the whole search, not the first unit of this band.
		const s32 movementClass = aWork.myUnits.front().myMovementClass;
		std::vector<u8> waiting(size_t(count), 1);
		s32 rowsDone = 0;
		for (s32 h = 0; h < count && rowsDone < rows; ++h)
		{
			if (!waiting[size_t(h)])
				continue;
			waiting[size_t(h)] = 0;
			++rowsDone;
			const QC_Vector2f head = aWork.myOut[size_t(someBandUnits[size_t(h)])];
			// A head without a place has nothing to line up on. It still uses up one of the rows.
			if (head.x == -1.0f && head.y == -1.0f)
				continue;
			// The vector from the head to the centre, turned by a quarter circle. With the centre
			// at (0, 0) and the head at (0, -30) this gives (30, 0), normalised to (1, 0), so the
			// row runs along x.
			f32 dirX = aWork.myCentre.z - head.y;
			f32 dirZ = -(aWork.myCentre.x - head.x);
			const f32 lengthSquared = dirX * dirX + dirZ * dirZ;
			// A head standing on the centre has no direction to be turned. The zero vector avoids
			// a division by zero, and each place tried then falls into the head's own cell.
			if (lengthSquared <= 1e-05f)
				dirX = dirZ = 0.0f;
			else
			{
				const f32 length = std::sqrt(lengthSquared);
				dirX /= length;
				dirZ /= length;
			}
			std::vector<QC_Vector2f> places;
			bool closed[2] = { false, false };
			// k / 2 is the distance in steps and the parity of k the side. A row of four tries k =
			// 2, 3 and 4, giving +15, -15 and +30, and stops with three places beside the head. If
			// the negative side closes at k = 3, the positive side still ends at k = 4 and the row
			// gets only two places.
			for (s32 k = 2; k <= perRow + 1 && s32(places.size()) < perRow - 1 && !(closed[0] && closed[1]); ++k)
			{
				const s32 side = k % 2 == 0 ? 0 : 1;
				if (closed[side])
					continue;
				const f32 offset = (side == 0 ? 1.0f : -1.0f) * f32(k / 2) * spacing;
				// The point is moved to its cell centre before the tests, so the position that was
				// tested is the one handed out.
				const QC_Vector3f point = aMap.CellCentre(QC_Vector3f(head.x + dirX * offset, 0.0f, head.y + dirZ * offset));
				const s32 terrainId = movementClass == PL_CAI_Type::MOVEMENT_OTHER ? 1 : aMap.GetTerrainValue(movementClass, point);
				if (aMap.IsWalkable(movementClass, point) && terrainId == s32(aTerrainId) && aMap.LineTest(movementClass, aWork.myCentre, point))
					places.push_back(QC_Vector2f(point.x, point.z));
				else
					closed[side] = true;
			}
			size_t next = 0;
			// Places go to the next waiting units in list order. Clearing their waiting entry
			// keeps them from becoming heads of later rows and being moved again.
			for (s32 u = h + 1; u < count && next < places.size(); ++u)
			{
				if (!waiting[size_t(u)])
					continue;
				waiting[size_t(u)] = 0;
				aWork.myOut[size_t(someBandUnits[size_t(u)])] = places[next++];
			}
		}
	}

	// Gives each mode 1 unit of the band a candidate of its own while the list lasts. The first
	// round takes the nearest candidate not too close to one already chosen, the second drops that
	// distance rule, and units still without a place then share one that was given out.
	void locPlaceUnitsIndividually(Work& aWork, s32 aBand, s32 aMissionType)
	{
		const std::vector<s32>& units = aWork.myModeUnits[aBand][1];
		PL_CAI_PlatoonPositions::Points& candidates = aWork.myCandidates[aBand];
		if (units.empty())
			return;
		if (aMissionType == locHoldAreaSP || aMissionType == locHoldAreaSPLine)
		{
			// For these mission types the candidates are dealt in list order and not consumed.
			// Units beyond the end of the list share the first: with three candidates, five units
			// get 0, 1, 2, 0 and 0.
			for (size_t n = 0; n < units.size() && candidates.Count() > 0; ++n)
				aWork.myOut[size_t(units[n])] = candidates[s32(n) < candidates.Count() ? s32(n) : 0];
			return;
		}
		// marks runs parallel to the candidates. A set entry means the point lies within 20 of a
		// chosen place and is barred in the first round.
		std::vector<u8> marks(size_t(candidates.Count()), 0);
		std::vector<s32> leftOver;
		std::vector<s32> placed;
		for (size_t n = 0; n < units.size(); ++n)
		{
			const QC_Vector3f& at = aWork.myUnits[size_t(units[n])].myPosition;
			s32 best = -1;
			f32 bestDistance = locFar;
			for (s32 i = 0; i < candidates.Count(); ++i)
			{
				const f32 d = locDistance(candidates[i], at);
				if (!marks[size_t(i)] && d < bestDistance)
				{
					bestDistance = d;
					best = i;
				}
			}
			if (best < 0)
			{
				leftOver.push_back(units[n]);
				continue;
			}
			const QC_Vector2f chosen = candidates[best];
			aWork.myOut[size_t(units[n])] = chosen;
			placed.push_back(units[n]);
			// Marking after the last unit would have no effect, since the second round does not
			// look at the marks.
			if (n + 1 < units.size())
				for (s32 i = 0; i < candidates.Count(); ++i)
					if (i != best && locDistance(candidates[i], chosen) < 20.0f)
						marks[size_t(i)] = 1;
			// Repeats on the marks the swap that locTake makes on the candidates. Without it the
			// marks would belong to other points after the first removal.
			marks[size_t(best)] = marks.back();
			marks.pop_back();
			locTake(candidates, best);
		}
		std::vector<s32> stillLeft;
		// Here a crowded place is better than none, so marked candidates count again.
		for (s32 unit : leftOver)
		{
			const s32 best = locNearest(candidates, aWork.myUnits[size_t(unit)].myPosition);
			if (best < 0)
			{
				stillLeft.push_back(unit);
				continue;
			}
			aWork.myOut[size_t(unit)] = candidates[best];
			placed.push_back(unit);
			locTake(candidates, best);
		}
		for (s32 unit : stillLeft)
		{
			// With two or more placed units, the one left over joins the place nearest to where it
			// stands now. Otherwise it copies the result of the first unit, which stays at (-1,
			// -1) if the band had no candidates at all.
			if (placed.size() >= 2)
			{
				const QC_Vector3f& at = aWork.myUnits[size_t(unit)].myPosition;
				f32 bestDistance = locFar;
				for (s32 other : placed)
				{
					const f32 d = locDistance(aWork.myOut[size_t(other)], at);
					if (d < bestDistance)
					{
						bestDistance = d;
						aWork.myOut[size_t(unit)] = aWork.myOut[size_t(other)];
					}
				}
			}
			else if (unit != units[0])
				aWork.myOut[size_t(unit)] = aWork.myOut[size_t(units[0])];
		}
	}

	// Candidate i of list P paired with the first candidate j of list Q (of
	// the same list: a later one) at least a quarter of pi apart; the pair
	// nearest to the two leads wins. False when no pair is that far apart.
	bool locBestPair(const PL_CAI_PlatoonPositions::Points& aP, const PL_CAI_PlatoonPositions::Points& aQ, bool aSameListFlag,
		const QC_Vector3f& aCentre, const QC_Vector3f& aLeadP, const QC_Vector3f& aLeadQ, s32& aBestP, s32& aBestQ)
	{
		f32 best = locFar;
		aBestP = -1;
		aBestQ = -1;
		for (s32 i = 0; i < aP.Count(); ++i)
		{
			const f32 bi = PL_CAI_PlatoonPositions::Bearing(aCentre, aP[i]);
			for (s32 j = aSameListFlag ? i + 1 : 0; j < aQ.Count(); ++j)
			{
				if (PL_CAI_PlatoonPositions::BearingDifference(bi, PL_CAI_PlatoonPositions::Bearing(aCentre, aQ[j])) < PL_CAI_PlatoonPositions::ourApartAngle)
					continue;
				const f32 score = locDistance(aP[i], aLeadP) + locDistance(aQ[j], aLeadQ);
				if (score < best)
				{
					best = score;
					aBestP = i;
					aBestQ = j;
				}
				break;
			}
		}
		return aBestP >= 0;
	}

	// Places mode 0 and mode 2 when both have their outermost units in the same band. If no pair
	// is a quarter of pi apart, the pair with the widest difference in bearing is used. With fewer
	// than two candidates, or with all on one bearing, nothing is placed and no bearing is
	// recorded.
	void locPlacePairInOneBand(Work& aWork, s32 aBand)
	{
		PL_CAI_PlatoonPositions::Points& list = aWork.myCandidates[aBand];
		s32 i = -1;
		s32 j = -1;
		if (!locBestPair(list, list, true, aWork.myCentre, aWork.Lead(aBand, 0), aWork.Lead(aBand, 2), i, j))
		{
			f32 widest = 0.0f;
			for (s32 p = 0; p < list.Count(); ++p)
				for (s32 q = p + 1; q < list.Count(); ++q)
				{
					const f32 d = PL_CAI_PlatoonPositions::BearingDifference(PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, list[p]),
						PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, list[q]));
					if (d > widest)
					{
						widest = d;
						i = p;
						j = q;
					}
				}
			if (i < 0)
				return;
		}
		aWork.Give(aBand, 0, list[i]);
		aWork.Give(aBand, 2, list[j]);
		aWork.myBearing[0] = PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, list[i]);
		aWork.myBearing[2] = PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, list[j]);
		if (list.Count() > 2)
		{
			// The higher index goes first. With four candidates and the pair 1 and 3, taking 1
			// first would move entry 3 into its place and leave index 3 past the end.
			locTake(list, std::max(i, j));
			locTake(list, std::min(i, j));
		}
	}

	// Places the outermost units of mode 0 and mode 2 when they are in different bands. If one
	// band has no candidates, both picks come from the other band's list; if both are empty,
	// nothing is placed.
	void locPlacePairOfBands(Work& aWork, s32 aBand0, s32 aBand2)
	{
		PL_CAI_PlatoonPositions::Points& list0 = aWork.myCandidates[aBand0];
		PL_CAI_PlatoonPositions::Points& list2 = aWork.myCandidates[aBand2];
		const bool sameList = list0.Count() == 0 || list2.Count() == 0;
		PL_CAI_PlatoonPositions::Points& from0 = list0.Count() > 0 ? list0 : list2;
		PL_CAI_PlatoonPositions::Points& from2 = list2.Count() > 0 ? list2 : list0;
		if (from0.Count() == 0)
			return;
		s32 i = -1;
		s32 j = -1;
		if (!locBestPair(from0, from2, sameList, aWork.myCentre, aWork.Lead(aBand0, 0), aWork.Lead(aBand2, 2), i, j))
		{
			// No pair is far enough apart, so the first candidates are taken without regard to
			// distance. A shared list supplies entries 0 and 1, or entry 0 twice if it holds only
			// one.
			i = 0;
			j = sameList && from2.Count() > 1 ? 1 : 0;
		}
		const QC_Vector2f pick0 = from0[i];
		const QC_Vector2f pick2 = from2[j];
		aWork.Give(aBand0, 0, pick0);
		aWork.Give(aBand2, 2, pick2);
		aWork.myBearing[0] = PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, pick0);
		aWork.myBearing[2] = PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, pick2);
		if (sameList)
		{
			// Equal indices in a shared list mean that both modes use its only candidate, which
			// must be removed just once.
			if (i != j)
			{
				locTake(from0, std::max(i, j));
				locTake(from0, std::min(i, j));
			}
			else
				locTake(from0, i);
		}
		else
		{
			locTake(from0, i);
			locTake(from2, j);
		}
	}

	// Lines up the bands of one mode. The outermost group takes the candidate nearest to its lead,
	// and each inner group then takes the candidate whose bearing from the centre differs least
	// from that one.
	void locPlaceBandOnBearing(Work& aWork, s32 aMode, s32 anOuter)
	{
		PL_CAI_PlatoonPositions::Points& outer = aWork.myCandidates[anOuter];
		const s32 best = locNearest(outer, aWork.Lead(anOuter, aMode));
		if (best < 0)
			return;
		// The bearing and the point are read before locTake, which puts another candidate at this
		// index.
		aWork.myBearing[aMode] = PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, outer[best]);
		aWork.Give(anOuter, aMode, outer[best]);
		locTake(outer, best);
		for (s32 band = anOuter - 1; band >= 0; --band)
		{
			if (aWork.myModeUnits[band][aMode].empty())
				continue;
			PL_CAI_PlatoonPositions::Points& list = aWork.myCandidates[band];
			s32 pick = -1;
			// Bearing differences stay around pi at most, so the first candidate always beats this
			// start value.
			f32 least = 100.0f;
			for (s32 i = 0; i < list.Count(); ++i)
			{
				const f32 d = PL_CAI_PlatoonPositions::BearingDifference(PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, list[i]), aWork.myBearing[aMode]);
				if (d < least)
				{
					least = d;
					pick = i;
				}
			}
			if (pick < 0)
				continue;
			aWork.Give(band, aMode, list[pick]);
			locTake(list, pick);
		}
	}

	// Used when mode 1 units already have places. Each of those places adds to the short list the
	// first new candidate at least a quarter of pi away from it. A candidate is tested against
	// that one place only, not against all of them. The short-listed candidate nearest to the lead
	// wins.
	void locPlaceBandBesidePlaced(Work& aWork, s32 aMode, s32 anOuter, const std::vector<QC_Vector2f>& somePlaced)
	{
		PL_CAI_PlatoonPositions::Points& outer = aWork.myCandidates[anOuter];
		if (outer.Count() == 0)
			return;
		std::vector<s32> shortList;
		for (const QC_Vector2f& placed : somePlaced)
		{
			const f32 placedBearing = PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, placed);
			for (s32 i = 0; i < outer.Count(); ++i)
			{
				if (std::find(shortList.begin(), shortList.end(), i) != shortList.end())
					continue;
				if (PL_CAI_PlatoonPositions::BearingDifference(PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, outer[i]), placedBearing) >=
					PL_CAI_PlatoonPositions::ourApartAngle)
				{
					shortList.push_back(i);
					break;
				}
			}
		}
		// Stays at the first candidate when the short list is empty, so the group still gets a
		// place as long as the band has candidates.
		s32 pick = 0;
		f32 best = locFar;
		for (s32 i : shortList)
		{
			const f32 d = locDistance(outer[i], aWork.Lead(anOuter, aMode));
			if (d < best)
			{
				best = d;
				pick = i;
			}
		}
		aWork.myBearing[aMode] = PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, outer[pick]);
		aWork.Give(anOuter, aMode, outer[pick]);
		locTake(outer, pick);
	}

	// Places the groups of one mode in the bands below its outermost one. It compares with
	// myBearing, so the outermost group has to be placed first.
	void locPlaceInnerBands(Work& aWork, s32 aMode, s32 anOuter)
	{
		for (s32 band = anOuter - 1; band >= 0; --band)
		{
			if (aWork.myModeUnits[band][aMode].empty())
				continue;
			PL_CAI_PlatoonPositions::Points& list = aWork.myCandidates[band];
			const QC_Vector3f& lead = aWork.Lead(band, aMode);
			s32 pick = -1;
			// The first pass accepts only candidates at least a quarter of pi away from the
			// recorded bearing. The second pass runs only if that found nothing, and takes the
			// nearest candidate at any bearing.
			for (s32 pass = 0; pass < 2 && pick < 0; ++pass)
			{
				f32 best = locFar;
				for (s32 i = 0; i < list.Count(); ++i)
				{
					if (pass == 0 &&
						PL_CAI_PlatoonPositions::BearingDifference(PL_CAI_PlatoonPositions::Bearing(aWork.myCentre, list[i]), aWork.myBearing[aMode]) <
							PL_CAI_PlatoonPositions::ourApartAngle)
						continue;
					const f32 d = locDistance(list[i], lead);
					if (d < best)
					{
						best = d;
						pick = i;
					}
				}
			}
			if (pick < 0)
				continue;
			aWork.Give(band, aMode, list[pick]);
			locTake(list, pick);
		}
	}
}

s32 PL_CAI_PlatoonPositions::ContextMap::SearchPositions(s32 aTerrainId, Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax,
	s32 aTargetClass, s32 aMovementClass, const QC_Vector3f& aLeadPosition, bool aRetreatFlag, s32 aModeValue, const QC_Vector2f* aReference) const
{
	return PL_CAI_PositionSearch::GetPositionsForRange(aTerrainId, myContext, someOut, aCentre, aMin, aMax, aTargetClass, aMovementClass,
		aLeadPosition, aRetreatFlag, aModeValue, false, aReference);
}

s32 PL_CAI_PlatoonPositions::ContextMap::SearchPositionsWithCells(QC_GrowingArray<PL_CAI_BuildingRecord>& someBuildings, s32 aTerrainId,
	Points& someOut, const QC_Vector3f& aCentre, f32 aMin, f32 aMax, s32 aTargetClass, s32 aMovementClass, const QC_Vector3f& aLeadPosition,
	bool aRetreatFlag, s32 aModeValue, const QC_Vector2f* aReference, s32 aWantedCount) const
{
	// Amphibious units use the plain search, so someBuildings is left as it was and aWantedCount
	// has no effect.
	if (aMovementClass == PL_CAI_Type::MOVEMENT_AMPHIBIOUS)
		return SearchPositions(aTerrainId, someOut, aCentre, aMin, aMax, aTargetClass, aMovementClass, aLeadPosition, aRetreatFlag, aModeValue,
			aReference);
	const PL_CAI_UnitPlace lead{ aLeadPosition, aMovementClass, aTerrainId };
	return PL_CAI_PositionSearch::GetPositionsForPlatoon(someOut, myContext, someBuildings, aCentre, aMin, aMax, aTargetClass, aMovementClass,
		aLeadPosition, aWantedCount, lead, aRetreatFlag, aModeValue, aReference);
}

// A map given by the caller is used as it is. Otherwise a query context and a ContextMap over it
// are built and live as long as the scope. Without terrain data myMap stays null, and the range
// searches then report failure.
PL_CAI_PlatoonPositions::MapScope::MapScope(const PositionMap* aMap, PLCO_IGame* aGame, const PL_CAI_ForbiddenCircles* someCircles,
	const PL_CAI_BuildingContainer* someBuildings)
	: myMap(aMap)
{
	if (myMap || !PL_CAI_TerrainData::ourInstance)
		return;
	myContext = std::make_unique<PL_CAI_TerrainQueryContext>(PL_CAI_TerrainQueryContext::Source{ someCircles, PL_CAI_TerrainData::ourInstance }, aGame);
	myContext->SetEnterableBuildings(someBuildings);
	// ContextMap works on the context it is given here, so the context has to be created first and
	// kept alive beside it.
	myContextMap = std::make_unique<ContextMap>(*myContext);
	myMap = myContextMap.get();
}

// Defined here because a unique_ptr needs the complete type to delete its object, and this is
// where the header of PL_CAI_TerrainQueryContext is included.
PL_CAI_PlatoonPositions::MapScope::~MapScope() = default;

s32 PL_CAI_PlatoonPositions::ContextMap::GetTerrainValue(s32 aMovementClass, const QC_Vector3f& aPosition) const
{
	return myContext.GetTerrain().GetTerrainValue(aMovementClass, aPosition);
}

// Samples the straight line from end to end, both ends included, and fails at the first point that
// is not passable. It does not look for a way around an obstacle.
bool PL_CAI_PlatoonPositions::ContextMap::LineTest(s32 aMovementClass, const QC_Vector3f& aFrom, const QC_Vector3f& aTo) const
{
	// This movement class passes without any sampling. GetTerrainIdForUnits also treats it
	// specially and gives it terrain id 1.
	if (aMovementClass == 3)
		return true;
	const f32 dx = aTo.x - aFrom.x;
	const f32 dz = aTo.z - aFrom.z;
	// Half a cell per step, but at least 0.5. With cells 4 wide, a line of length 20 has a step of
	// 2 and a count of 11, so 12 points are tested. The added 1 keeps the count above zero for the
	// division below, even when both ends coincide. Very long lines are capped at 4096 steps and
	// sampled more coarsely.
	const f32 step = std::max(myContext.GetCellWidth() * 0.5f, 0.5f);
	const s32 count = std::min(s32(std::sqrt(dx * dx + dz * dz) / step) + 1, 4096);
	for (s32 i = 0; i <= count; ++i)
	{
		const f32 t = f32(i) / f32(count);
		if (myContext.PassableAt(aMovementClass, aFrom.x + dx * t, aFrom.z + dz * t) != 1)
			return false;
	}
	return true;
}

bool PL_CAI_PlatoonPositions::ContextMap::IsWalkable(s32 aMovementClass, const QC_Vector3f& aPoint) const
{
	return myContext.PassableAt(aMovementClass, aPoint.x, aPoint.z) == 1;
}

QC_Vector3f PL_CAI_PlatoonPositions::ContextMap::CellCentre(const QC_Vector3f& aPoint) const
{
	const f32 width = myContext.GetCellWidth();
	const f32 height = myContext.GetCellHeight();
	if (width <= 0.0f || height <= 0.0f)
		return aPoint;
	// floor rounds down on the negative side too. With cells 4 wide, x = 9 lies in cell 2 and
	// gives 10, while x = -1 lies in cell -1 and gives -2.
	return QC_Vector3f((std::floor(aPoint.x / width) + 0.5f) * width, aPoint.y, (std::floor(aPoint.z / height) + 0.5f) * height);
}

// The angle from the centre to the point, between -pi and pi. It is 0 along positive z and pi/2
// along positive x; aPoint.y holds the z coordinate.
f32 PL_CAI_PlatoonPositions::Bearing(const QC_Vector3f& aCentre, const QC_Vector2f& aPoint)
{
	return std::atan2(aPoint.x - aCentre.x, aPoint.y - aCentre.z);
}

// One wrap is enough because both angles are expected in the range Bearing returns. For 3.0 and
// -3.0 the raw difference of 6.0 becomes about -0.28, so the result is 0.28 and not nearly a full
// circle.
f32 PL_CAI_PlatoonPositions::BearingDifference(f32 aFirst, f32 aSecond)
{
	f32 d = aFirst - aSecond;
	if (d >= locPi)
		d -= 2.0f * locPi;
	else if (d < -locPi)
		d += 2.0f * locPi;
	return std::fabs(d);
}

// Gives the inner and outer radius of a band around the centre. With a near radius of 40, band 1
// runs from 45 to 65, or to 75 in single player, and band 2 from 70 to 100 outside single player.
// The far radius matters only in the default case. The result can be negative or empty, which
// locBandRing corrects.
void PL_CAI_PlatoonPositions::GetRangeBand(s32 aBand, f32 aFarRadius, f32 aNearRadius, bool aSinglePlayerFlag, const std::vector<Unit>& someUnits,
	f32& aMin, f32& aMax)
{
	switch (aBand)
	{
	case 0:
		aMin = 0.0f;
		aMax = aNearRadius;
		return;
	case 1:
		aMin = aNearRadius + 5.0f;
		aMax = aNearRadius + (aSinglePlayerFlag ? 35.0f : 25.0f);
		return;
	case 2:
		if (!aSinglePlayerFlag)
		{
			aMin = aNearRadius + 30.0f;
			aMax = aNearRadius + 60.0f;
			return;
		}
		aMax = 0.0f;
		// The ring ends at the longest reach in the group. A unit counts with its weapon range if
		// that is positive and within its view range, otherwise with its view range. Range 50 with
		// view 80 counts 50, range 120 with view 80 counts 80; both together give a ring from 60
		// to 80.
		for (const Unit& unit : someUnits)
			aMax = std::max(aMax, unit.myMaxRange > 0.0f && unit.myMaxRange <= unit.myViewRange ? unit.myMaxRange : unit.myViewRange);
		aMin = aMax - 20.0f;
		// A reach this large gives no usable ring. Setting both ends to zero makes locBandRing
		// fall back to its default ring.
		if (aMax >= 100000.0f)
			aMin = aMax = 0.0f;
		return;
	default:
		aMin = aFarRadius + 10.0f;
		aMax = aFarRadius + 30.0f;
		return;
	}
}

// Counts how many units the slots want in each band, then fills the bands from the inside out with
// the nearest units still free. If the slots name bands 2, 0 and 1 and there are four units, the
// last slot counts twice: the nearest unit gets band 0, the next two band 1 and the farthest band
// 2.
void PL_CAI_PlatoonPositions::AssignBandsByDistance(const std::vector<Unit>& someUnits, const Setup& aSetup, const QC_Vector3f& aCentre,
	std::vector<s32>& someBands, std::vector<s32> someBandUnits[NUM_BANDS])
{
	std::vector<f32> distances;
	someBands.assign(someUnits.size(), NO_BAND);
	for (const Unit& unit : someUnits)
	{
		const f32 dx = unit.myPosition.x - aCentre.x;
		const f32 dz = unit.myPosition.z - aCentre.z;
		distances.push_back(std::sqrt(dx * dx + dz * dz));
	}
	s32 counts[NUM_BANDS] = {};
	const s32 slotCount = s32(aSetup.myPairs.size());
	// Without slots every unit keeps NO_BAND and the band lists stay empty.
	if (slotCount == 0)
		return;
	for (s32 n = 0; n < s32(someUnits.size()); ++n)
	{
		const s32 band = aSetup.myPairs[size_t(std::min(n, slotCount - 1))].second;
		if (band >= 0 && band < NUM_BANDS)
			++counts[band];
	}
	for (s32 band = 0; band < NUM_BANDS; ++band)
		for (s32 k = 0; k < counts[band]; ++k)
		{
			s32 best = -1;
			f32 bestDistance = 100000.0f;
			// The strict comparison gives the unit with the lower index precedence at equal
			// distance. Units 100000 or more from the centre are not given a band.
			for (size_t u = 0; u < someUnits.size(); ++u)
				if (someBands[u] == NO_BAND && distances[u] < bestDistance)
				{
					bestDistance = distances[u];
					best = s32(u);
				}
			if (best < 0)
				break;
			someBands[size_t(best)] = band;
			someBandUnits[band].push_back(best);
		}
}

// Finds one terrain id for the whole group; 0 means failure. The first unit with an id from 1 to 4
// decides, even if others differ. Only when there is none is the terrain around the lead asked.
u16 PL_CAI_PlatoonPositions::GetTerrainIdForUnits(const PositionMap* aMap, const std::vector<Unit>& someUnits)
{
	if (someUnits.empty())
		return 0;
	for (const Unit& unit : someUnits)
		if (unit.myTerrainId >= 1 && unit.myTerrainId <= 4)
			return u16(unit.myTerrainId);
	const Unit& lead = someUnits[0];
	if (lead.myMovementClass == 3)
		return 1;
	QC_Vector3f probe = lead.myPosition;
	// Probes a grid of points 5 apart, from -10 to +5 on both axes around the lead, leaving out
	// the lead's own position. The first value other than zero ends the search.
	for (s32 dx = -2; dx <= 1; ++dx)
		for (s32 dz = -2; dz <= 1; ++dz)
		{
			if (dx == 0 && dz == 0)
				continue;
			probe = QC_Vector3f(lead.myPosition.x + 5.0f * f32(dx), 0.0f, lead.myPosition.z + 5.0f * f32(dz));
			const s32 value = aMap ? aMap->GetTerrainValue(lead.myMovementClass, probe) : 0;
			if (value != 0)
				return u16(value);
		}
	QC_LOG("TERRAIN ID==0 for all units, pos: %f,%f, for pathtype: %i", probe.x, probe.z, lead.myMovementClass);
	return 0;
}

namespace
{
	// A band's ring, mode value and retreat flag for the position map.
	struct BandRing
	{
		f32 myMin = 0.0f;
		f32 myMax = 0.0f;
		s32 myModeValue = 0;
		bool myRetreatFlag = false;
	};

	// Gives the ring for the first try of a band search, with the mode value and retreat flag
	// derived from the kind.
	BandRing locBandRing(const PL_CAI_PlatoonPositions::Search& aSearch, s32 aKind, s32 aBand,
		const std::vector<PL_CAI_PlatoonPositions::Unit>& someUnits, f32 aFarRadius, f32 aNearRadius)
	{
		BandRing ring;
		PL_CAI_PlatoonPositions::GetRangeBand(aBand, aFarRadius, aNearRadius, aSearch.mySinglePlayerFlag, someUnits, ring.myMin, ring.myMax);
		// Replaces a ring that is too small or starts below zero. A single player band 2 with a
		// reach of 15 would run from -5 to 15 and becomes 0 to 20.
		if (ring.myMax <= 5.0f || ring.myMin < 0.0f)
		{
			ring.myMin = 0.0f;
			ring.myMax = 20.0f;
		}
		ring.myModeValue = aKind == PL_CAI_PlatoonPositions::KIND_OFFENSIVE ? 0 : 2;
		ring.myRetreatFlag = aKind == PL_CAI_PlatoonPositions::KIND_RETREAT;
		return ring;
	}

	// The ring of the next try after a failed one; false when the tries end.
	bool locNextRing(BandRing& aRing, s32 aBand, bool aSinglePlayerFlag)
	{
		// Retreats, and band 0 outside single player, look farther out: 0 to 40 is followed by 40
		// to 70. The others move towards the centre: 45 to 65 is followed by 5 to 35, and the next
		// step would end at 5, so the tries stop.
		if (aRing.myRetreatFlag || (aBand == 0 && !aSinglePlayerFlag))
			aRing.myMax += 30.0f;
		else
		{
			aRing.myMax -= 30.0f;
			if (aRing.myMax <= 20.0f)
				return false;
		}
		aRing.myMin = std::max(aRing.myMax - 30.0f, 0.0f);
		return true;
	}
}

// Searches candidates for one band with up to three rings, moving the ring after each failure. The
// first unit in someUnits stands for the group in the map search. A missing map, an empty group or
// an unknown terrain id fails before any try.
bool PL_CAI_PlatoonPositions::GetPositionsForRange(const Search& aSearch, s32 aKind, s32 aBand, const std::vector<Unit>& someUnits,
	Points& someCandidates, f32 aFarRadius, f32 aNearRadius, const QC_Vector2f& aReference, const QC_Vector3f& aCentre,
	std::vector<std::pair<f32, f32>>* someRings)
{
	if (someUnits.empty())
		return false;
	BandRing ring = locBandRing(aSearch, aKind, aBand, someUnits, aFarRadius, aNearRadius);
	const u16 terrainId = GetTerrainIdForUnits(aSearch.myMap, someUnits);
	if (terrainId == 0)
	{
		locLogTerrainIdZero(someUnits);
		return false;
	}
	if (!aSearch.myMap)
		return false;
	const Unit& lead = someUnits[0];
	// A reference of (-1, -1) means that there is none, and the map then receives a null pointer.
	const bool hasReference = !(aReference.x == -1.0f && aReference.y == -1.0f);
	std::string debugText;
	for (s32 attempt = 0; attempt < 3; ++attempt)
	{
		// Recorded before the search, so the list also holds the rings that failed.
		if (someRings)
			someRings->emplace_back(ring.myMin, ring.myMax);
		const s32 code = aSearch.myMap->SearchPositions(s32(terrainId), someCandidates, aCentre, ring.myMin, ring.myMax, lead.myTargetClass,
			lead.myMovementClass, lead.myPosition, ring.myRetreatFlag, ring.myModeValue, hasReference ? &aReference : nullptr);
		if (code == PL_CAI_POS_OK)
			return true;
		debugText += locResultName(code);
		if (!locNextRing(ring, aBand, aSearch.mySinglePlayerFlag))
			break;
	}
	QC_LOG("Band %i found no positions: %s", aBand, debugText.c_str());
	return false;
}

// The range search for infantry that may enter buildings. It uses the same rings as
// GetPositionsForRange, but collects building positions as well as open ones and can repeat a
// blocked search on behalf of an amphibious unit.
bool PL_CAI_PlatoonPositions::GetPositionsForRangeAlternative(const Search& aSearch, s32 aKind, s32 aBand, const std::vector<Unit>& someUnits,
	Points& someCandidates, f32 aFarRadius, f32 aNearRadius, const QC_Vector2f& aReference, const QC_Vector3f& aCentre)
{
	if (someUnits.empty() || !aSearch.myMap)
		return false;
	BandRing ring = locBandRing(aSearch, aKind, aBand, someUnits, aFarRadius, aNearRadius);
	const u16 terrainId = GetTerrainIdForUnits(aSearch.myMap, someUnits);
	// Who the search is made for: the lead, or after a blocked path an
	// amphibious unit of the group or the lead's amphibious carrier.
	s32 targetClass = someUnits[0].myTargetClass;
	s32 movementClass = someUnits[0].myMovementClass;
	QC_Vector3f position = someUnits[0].myPosition;
	const bool hasReference = !(aReference.x == -1.0f && aReference.y == -1.0f);
	QC_GrowingArray<PL_CAI_BuildingRecord> buildings;
	buildings.Init(16, 16);
	Points positions;
	positions.Init(50, 50);
	std::string debugText;
	for (s32 attempt = 0; attempt < 3; ++attempt)
	{
		// Emptied before each try, so results left by a failed one do not reach someCandidates.
		buildings.SetSize(0);
		positions.SetSize(0);
		const s32 code = aSearch.myMap->SearchPositionsWithCells(buildings, s32(terrainId), positions, aCentre, ring.myMin, ring.myMax, targetClass,
			movementClass, position, ring.myRetreatFlag, ring.myModeValue, hasReference ? &aReference : nullptr, s32(someUnits.size()));
		if (code == PL_CAI_POS_OK)
		{
			// Buildings are added ahead of the open positions. Placement that deals candidates in
			// list order, as for the hold area missions, therefore fills buildings first.
			for (const PL_CAI_BuildingRecord& building : buildings)
				someCandidates.Add(QC_Vector2f(building.myPosition.x, building.myPosition.z));
			for (const QC_Vector2f& point : positions)
				someCandidates.Add(point);
			return true;
		}
		debugText += locResultName(code);
		// Only a blocked path on the first try changes the searcher, and later tries keep the new
		// one. An amphibious unit of the group has precedence over the lead's carrier.
		if (attempt == 0 && code == PL_CAI_POS_PATHBLOCKED)
		{
			const auto amphibious = std::find_if(someUnits.begin(), someUnits.end(),
				[](const Unit& aUnit) { return aUnit.myMovementClass == PL_CAI_Type::MOVEMENT_AMPHIBIOUS; });
			if (amphibious != someUnits.end())
			{
				targetClass = amphibious->myTargetClass;
				movementClass = amphibious->myMovementClass;
				position = amphibious->myPosition;
			}
			else if (someUnits[0].myCarrierMovementClass == PL_CAI_Type::MOVEMENT_AMPHIBIOUS)
			{
				targetClass = someUnits[0].myCarrierTargetClass;
				movementClass = someUnits[0].myCarrierMovementClass;
				position = someUnits[0].myCarrierPosition;
			}
		}
		if (!locNextRing(ring, aBand, aSearch.mySinglePlayerFlag))
			break;
	}
	QC_LOG("Band %i found no positions: %s", aBand, debugText.c_str());
	return false;
}

// Makes a single try for one unit in the full circle of aRadius, without a reference point, and
// takes the first position found. On failure anOut is (-1, -1).
bool PL_CAI_PlatoonPositions::GetPositionForUnit(const Search& aSearch, const Unit& aUnit, const QC_Vector3f& aCentre, f32 aRadius,
	QC_Vector2f& anOut)
{
	anOut = locNone;
	if (!aSearch.myMap)
		return false;
	Points found;
	found.Init(8, 8);
	const s32 code = aSearch.myMap->SearchPositions(aUnit.myTerrainId, found, aCentre, 0.0f, aRadius, aUnit.myTargetClass, aUnit.myMovementClass,
		aUnit.myPosition, false, 2, nullptr);
	if (code != PL_CAI_POS_OK || found.Count() == 0)
		return false;
	anOut = found[0];
	return true;
}

// Returns false with every entry at (-1, -1) if no band found candidates. A true result does not
// mean that each unit has a place, so callers must still check the entries.
bool PL_CAI_PlatoonPositions::GetPositionsForUnits(const Search& aSearch, const std::vector<Unit>& someUnits, std::vector<QC_Vector2f>& someOut,
	const Setup& aSetup, const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius, const QC_Vector2f& aReference)
{
	someOut.assign(someUnits.size(), locNone);
	std::vector<s32> bands;
	std::vector<s32> bandUnits[NUM_BANDS];
	AssignBandsByDistance(someUnits, aSetup, aCentre, bands, bandUnits);

	Work work{ someUnits, someOut, aCentre };
	// The first unit's category decides for the whole group whether buildings are searched.
	const bool houseSearchFlag = aSearch.myGoIntoHousesFlag && !someUnits.empty() && someUnits[0].myCategory == locPositionsInfantryCategory;
	bool succeeded[NUM_BANDS] = {};
	s32 lowest = -1;
	for (s32 band = 0; band < NUM_BANDS; ++band)
	{
		work.myCandidates[band].Init(50, 50);
		if (bandUnits[band].empty())
			continue;
		// The whole group is passed, not just the units of the band, so the same lead unit
		// represents each band's search.
		succeeded[band] = houseSearchFlag
			? GetPositionsForRangeAlternative(aSearch, aSetup.mySituation, band, someUnits, work.myCandidates[band], aFarRadius, aNearRadius,
				  aReference, aCentre)
			: GetPositionsForRange(aSearch, aSetup.mySituation, band, someUnits, work.myCandidates[band], aFarRadius, aNearRadius, aReference, aCentre);
		if (succeeded[band] && lowest < 0)
			lowest = band;
	}
	if (lowest < 0)
		return false;
	// Bands whose search failed get a copy of the candidates from the lowest band that succeeded.
	// This must happen before the placement below starts consuming that list.
	for (s32 band = 0; band < NUM_BANDS; ++band)
		if (!bandUnits[band].empty() && !succeeded[band])
			for (s32 i = 0; i < work.myCandidates[lowest].Count(); ++i)
				work.myCandidates[band].Add(work.myCandidates[lowest][i]);

	// Slots: each but the last serves one unit, the last every further one.
	const s32 slotCount = s32(aSetup.myPairs.size());
	std::vector<u8> used(size_t(slotCount), 0);
	bool anyIndividual = false;
	for (s32 u = 0; u < s32(someUnits.size()); ++u)
	{
		const s32 band = bands[size_t(u)];
		s32 slot = -1;
		// Matches a unit to a free slot of its band and leaves out the last slot, which is tried
		// afterwards and can be reused. With slots for bands 1 and 2 and units in bands 1, 2 and
		// 2, the first unit takes slot 0 and the other two share slot 1.
		for (s32 s = 0; s + 1 < slotCount && slot < 0; ++s)
			if (!used[size_t(s)] && aSetup.myPairs[size_t(s)].second == band)
				slot = s;
		if (slot < 0 && slotCount > 0 && aSetup.myPairs[size_t(slotCount - 1)].second == band)
			slot = slotCount - 1;
		if (slot < 0 || band == NO_BAND)
			continue;
		used[size_t(slot)] = 1;
		const s32 mode = aSetup.myPairs[size_t(slot)].first;
		// A unit whose slot has another mode joins no list and keeps (-1, -1).
		if (mode < 0 || mode > 2)
			continue;
		work.myModeUnits[band][mode].push_back(u);
		anyIndividual = anyIndividual || mode == 1;
	}

	std::vector<QC_Vector2f> individualPlaces;
	// Mode 1 units are placed before the others, because locPlaceBandBesidePlaced needs their
	// places to keep its group apart from them.
	if (anyIndividual)
		for (s32 band = 0; band < NUM_BANDS; ++band)
		{
			locPlaceUnitsIndividually(work, band, aSearch.myMissionType);
			for (s32 unit : work.myModeUnits[band][1])
				if (!(someOut[size_t(unit)].x == -1.0f && someOut[size_t(unit)].y == -1.0f))
					individualPlaces.push_back(someOut[size_t(unit)]);
		}

	const s32 top0 = work.HighestBand(0);
	const s32 top2 = work.HighestBand(2);
	if (top0 >= 0 && top2 >= 0)
	{
		if (top0 == top2)
			locPlacePairInOneBand(work, top0);
		else
			locPlacePairOfBands(work, top0, top2);
		// The inner bands come after the outermost ones, whose bearings they are compared with.
		locPlaceInnerBands(work, 0, top0);
		locPlaceInnerBands(work, 2, top2);
	}
	else if (top0 >= 0 || top2 >= 0)
	{
		const s32 mode = top0 >= 0 ? 0 : 2;
		const s32 outer = top0 >= 0 ? top0 : top2;
		if (!anyIndividual)
			locPlaceBandOnBearing(work, mode, outer);
		else
		{
			locPlaceBandBesidePlaced(work, mode, outer, individualPlaces);
			locPlaceInnerBands(work, mode, outer);
		}
	}

	// Units without a place are only logged and do not change the result.
	for (size_t u = 0; u < someOut.size(); ++u)
		if (someOut[u].x == -1.0f && someOut[u].y == -1.0f)
		{
			QC_LOG("MissionType: %i, targettype: %i", aSearch.myMissionType, aSearch.myTargetKind);
			if (aSearch.myMissionType != locHoldAreaSP && aSearch.myMissionType != locHoldAreaSPLine)
				QC_LOG("No single player mission");
		}

	const s32 formation = aSetup.myFinalValue;
	// These two values ask for no formation, so units of the same band and mode stay on their
	// shared point.
	if (formation == 0 || formation == 4)
		return true;
	const u16 terrainId = GetTerrainIdForUnits(aSearch.myMap, someUnits);
	// The formation needs the group's terrain id to test its places. The result is false without
	// it, although someOut already holds the places chosen above.
	if (terrainId == 0)
	{
		locLogTerrainIdZero(someUnits);
		return false;
	}
	if (formation < 1 || formation > 3 || !aSearch.myMap)
		return true;
	// Spreading comes last because the rows are built around the places already given out. It
	// overwrites the places of the units beside each row's head, and a list with a single unit has
	// nothing to spread.
	for (s32 band = 0; band < NUM_BANDS; ++band)
		for (const s32 mode : { 1, 0, 2 })
			if (work.myModeUnits[band][mode].size() > 1)
				locSpreadBandInFormation(*aSearch.myMap, work, work.myModeUnits[band][mode], formation, terrainId);
	return true;
}

const PL_CAI_PlatoonPositions::Setup* PL_CAI_PlatoonPositions::FindPositionSetup(const PL_CAI_PositionSetup& someSetups, s32 aCategoryKey,
	s32 aKind, s32 aTargetKey)
{
	return someSetups.Lookup(aCategoryKey, aKind, aTargetKey);
}
