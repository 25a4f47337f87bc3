// The in-world interface's markers on the terrain: the playfield border
// with its fades, the force attack's area, the selection's range rings, the
// forest border around a point and the line-of-fire border of one unit.
#include "PLP_TangibleUI.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLP_Building.h"
#include "PLP_MultipleShooter.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_Shooter.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleSelection.h"
#include "PLP_Unit.h"
#include "QI_Time.h"
#include "QR_Console.h"
#include "QR_Render.h"
#include "QR_Surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
	constexpr u32 locAttackAreaColor = 0x750E0Eu;
	constexpr f32 locAttackAreaWidth = 0.4f;
	constexpr s32 locRingPoints = 36;
	// 6.28 / 36: the ring's step (not quite 2 pi / 36).
	constexpr f32 locRingStep = 0.17444445f;
	// Together with the 36 starting points this caps the ring at 99 points.
	constexpr s32 locMaxInsertions = 63;
	// Equals 8 cells of 3 units, the half width of the window DrawForestBorder scans.
	constexpr f32 locForestFadeDistance = 24.0f;
	constexpr s32 locForestGridSize = 512;

	f64 locMarkersNow()
	{
		return f64(QI_Time::ourCurrentTime.load());
	}

	// Replaces the top byte and keeps the colour: 0x750E0E with alpha 128 becomes 0x80750E0E. The
	// clamp stops a value such as 300 from spilling out of its byte.
	u32 locMarkerAlpha(u32 aColor, s32 anAlpha)
	{
		return (aColor & 0x00FFFFFFu) | (u32(std::clamp(anAlpha, 0, 255)) << 24);
	}

	s32 locMarkerRound(f64 aValue)
	{
		return s32(std::lround(aValue));
	}

	// Brings an angle into -pi up to, but not including, pi: 3.5 becomes about -2.78. std::fmod
	// keeps the sign of its input, hence the correction for negative remainders.
	f32 locMarkerWrapPi(f32 anAngle)
	{
		const f32 twoPi = 2.0f * std::numbers::pi_v<f32>;
		anAngle = std::fmod(anAngle + std::numbers::pi_v<f32>, twoPi);
		if (anAngle < 0.0f)
			anAngle += twoPi;
		return anAngle - std::numbers::pi_v<f32>;
	}

	// Squared distance on the ground plane; height is ignored. Compare it only with other squared
	// values.
	f32 locMarkerDistance2(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const f32 dx = aTo.x - aFrom.x;
		const f32 dz = aTo.z - aFrom.z;
		return dx * dx + dz * dz;
	}

	// One border group of the game data; a missing member keeps its value.
	void locMarkerBorder(const Ice* aNode, const char* aTimeName, PLP_TangibleUI::Border& aBorder)
	{
		if (!aNode)
			return;
		if (const Ice* color = Ice::GetMember(aNode, "myColor", Ice::FAIL_SILENT))
		{
			const auto channel = [color](const char* aName) {
				return u32(std::clamp(s32(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, color)), 0, 255));
			};
			aBorder.myColor = (channel("myR") << 16) | (channel("myG") << 8) | channel("myB");
		}
		// Presence is tested before reading, so that a group without the member keeps its earlier
		// width instead of taking the reader's fallback.
		if (Ice::GetMember(aNode, "myWidth", Ice::FAIL_SILENT))
			aBorder.myWidth = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myWidth", aNode);
		// aTimeName is null for borders that have no time. Fade times and animation times both end
		// up in myTime.
		if (aTimeName && Ice::GetMember(aNode, aTimeName, Ice::FAIL_SILENT))
			aBorder.myTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aTimeName, aNode);
		const char* texture = Ice::GetMemberValue(aNode, "myTexture", Ice::FAIL_SILENT);
		if (texture && *texture && QR_Render::ourRenderer)
			aBorder.mySurface = QR_Surface::GetInstanceWithTexture("INTERNAL_ALPHA", texture);
	}
}

// Missing data is no error: without a root, or without a group, the borders keep the values they
// had, and the result is true either way.
bool PLP_TangibleUI::PrivReadBorders(const Ice* aRoot)
{
	if (!aRoot)
		return true;
	locMarkerBorder(Ice::GetMember(aRoot, "myPlayfieldBorder", Ice::FAIL_SILENT), "myFadeTime", myPlayfieldBorder);
	locMarkerBorder(Ice::GetMember(aRoot, "myForestBorder", Ice::FAIL_SILENT), nullptr, myForestBorder);
	if (const Ice* fire = Ice::GetMember(aRoot, "myFireRangeBorders", Ice::FAIL_SILENT))
	{
		locMarkerBorder(Ice::GetMember(fire, "myBallisticMinRangeBorder", Ice::FAIL_SILENT), "myAnimationTime", myMinRangeBorder);
		locMarkerBorder(Ice::GetMember(fire, "myBallisticMaxRangeBorder", Ice::FAIL_SILENT), "myAnimationTime", myMaxRangeBorder);
		locMarkerBorder(Ice::GetMember(fire, "myLineOfFireBorder", Ice::FAIL_SILENT), nullptr, myLineOfFireBorder);
	}
	return true;
}

// ---------------------------------------------------------------------------
// What the order modes ask for

void PLP_TangibleUI::ShowAttackArea(const QC_Vector3f& aCentre, f32 aRadius)
{
	myAttackAreaFlag = true;
	myAttackAreaCentre = aCentre;
	myAttackAreaRadius = aRadius;
}

// ShowAttackArea sets the radius outright while this takes 0.5 off it, so 20 becomes 19.5 during
// the fade. Each further call without a new ShowAttackArea shrinks it again.
void PLP_TangibleUI::FadeAttackArea()
{
	myAttackAreaFade = ourAttackAreaFadeSeconds;
	myAttackAreaRadius -= 0.5f;
}

void PLP_TangibleUI::ShowRangeRings()
{
	myRangeRingsFlag = true;
	// The start time is kept while the rings were already showing, so repeated calls let them go
	// on growing instead of starting over.
	if (!myRangeRingsLastFlag)
		myRangeRingsStart = QI_Time::ourCurrentTime.load();
}

// Can be called repeatedly: the first call sets the start of the fade-in, later ones only push the
// end time forward. Raising it during a fade-out starts the fade-in again from transparent.
void PLP_TangibleUI::RaisePlayfieldBorder()
{
	if (!myPlayfieldBorderFlag)
		myPlayfieldBorderStartTime = locMarkersNow();
	myPlayfieldBorderFlag = true;
	myPlayfieldBorderEndTime = locMarkersNow() + f64(myPlayfieldBorder.myTime);
}

void PLP_TangibleUI::LowerPlayfieldBorder()
{
	// A second call must not move the end time, or the fade-out would start again and never
	// finish.
	if (!myPlayfieldBorderFlag)
		return;
	myPlayfieldBorderFlag = false;
	myPlayfieldBorderEndTime = locMarkersNow() + f64(myPlayfieldBorder.myTime);
}

// ---------------------------------------------------------------------------
// Drawing

void PLP_TangibleUI::RegisterConsoleVariables()
{
	// Once a console rather than behind a flag of the process: a console made
	// after another one went would never get them.
	QR_Console* console = QR_Console::ourConsole;
	if (!console || console->FindVariable("SelectionBox.FrameAlpha"))
		return;
	console->AddVariable("SelectionBox.FrameAlpha", &ourSelectionBoxFrameAlpha);
	console->AddVariable("SelectionBox.ContentAlpha", &ourSelectionBoxContentAlpha);
}

// Called for each frame drawn. Apart from the border's expiry and the line-of-fire ring it only
// reads state that the order modes and Update have set.
void PLP_TangibleUI::Draw()
{
	RegisterConsoleVariables();
	if (myLinks.mySelection)
	{
		myLinks.mySelection->DrawSelectionOutlines();
		if (myHoverSquad >= 0 && myLinks.mySquads && myLinks.mySquads->GetSquad(myHoverSquad))
			myLinks.mySelection->DrawSquadOutline(myHoverSquad);
	}
	const f64 now = locMarkersNow();

	// The playfield border fades in when raised and out after the pointer
	// stopped asking for it.
	if (!(myLinks.myPlayfieldBorderHidden && myLinks.myPlayfieldBorderHidden()))
	{
		const f64 fade = f64(myPlayfieldBorder.myTime);
		// With a fade time of 2 s and a raise at 10 s, the alpha at 10.5 s is 255 * 0.5 / 2,
		// rounded to 64. Lowered at 20 s, the border ends at 22 s and is back at 64 at 21.5 s. A
		// fade time of 0 shows it fully at once and skips the fade-out, so nothing divides by
		// zero.
		if (myPlayfieldBorderFlag)
		{
			if (fade > 0.0 && now < myPlayfieldBorderStartTime + fade)
				DrawPlayfieldBorder(locMarkerRound(255.0 * (now - myPlayfieldBorderStartTime) / fade));
			else
			{
				DrawPlayfieldBorder(255);
				if (now > myPlayfieldBorderEndTime)
					myPlayfieldBorderFlag = false;
			}
		}
		else if (now < myPlayfieldBorderEndTime && fade > 0.0)
			DrawPlayfieldBorder(locMarkerRound(255.0 * (myPlayfieldBorderEndTime - now) / fade));
	}

	// The force attack's area, opaque while aimed, fading after the click
	// (Update lowers the fade by the frame's time).
	if ((myAttackAreaFlag || myAttackAreaFade > 0.0f) && myLinks.myDrawGroundRing)
	{
		// A running fade takes precedence over the opaque colour, even if the area is being aimed
		// again.
		u32 color = 0xFF000000u | locAttackAreaColor;
		if (myAttackAreaFade > 0.0f)
			color = locMarkerAlpha(locAttackAreaColor, locMarkerRound(255.0 * myAttackAreaFade / ourAttackAreaFadeSeconds));
		// The area takes the minimum range ring's texture.
		myLinks.myDrawGroundRing(myAttackAreaCentre, myAttackAreaRadius, locAttackAreaWidth, color, myMinRangeBorder.mySurface);
	}

	// The range rings grow out to the weapons' ranges.
	if (myRangeRingsFlag && myLinks.mySelection && myLinks.myDrawGroundRing)
	{
		// Share of the full range reached so far: 0.2 s into an animation of 0.5 s gives 0.4, so a
		// range of 100 draws a ring of 40. Times under 0.01 s count as finished, which also keeps
		// the divisor away from zero.
		const auto growth = [this, now](const Border& aBorder) {
			if (aBorder.myTime < 0.01f)
				return 1.0f;
			return std::min(1.0f, f32((now - f64(myRangeRingsStart)) / f64(aBorder.myTime)));
		};
		const QC_Vector3f centre = myLinks.mySelection->GetCenter();
		myLinks.myDrawGroundRing(centre, myLinks.mySelection->GetMinWeaponRange() * growth(myMinRangeBorder),
			myMinRangeBorder.myWidth, locMarkerAlpha(myMinRangeBorder.myColor, 255), myMinRangeBorder.mySurface);
		myLinks.myDrawGroundRing(centre, myLinks.mySelection->GetMaxWeaponRange() * growth(myMaxRangeBorder),
			myMaxRangeBorder.myWidth, locMarkerAlpha(myMaxRangeBorder.myColor, 255), myMaxRangeBorder.mySurface);
	}

	// The ring is traced anew in every frame while the key is held. With up to 99 points and up to
	// four traces each, that can reach 396 traces a frame.
	if (PrivHeld("SHOW_ALL_HEALTH_MARKERS"))
	{
		BuildLineOfFireBorder();
		DrawLineOfFireBorder();
	}

	// The selection box over the drag (a click draws none): a white frame
	// and a faint white fill, at the console's alphas.
	if (myBoxSelectingFlag && !IsClick() && myLinks.myDrawScreenRect)
	{
		const auto white = [](f32 anAlpha) { return locMarkerAlpha(0x00FFFFFFu, locMarkerRound(255.0 * std::clamp(f64(anAlpha), 0.0, 1.0))); };
		myLinks.myDrawScreenRect(myDragRect, white(ourSelectionBoxFrameAlpha), white(ourSelectionBoxContentAlpha));
	}
}

// myPlayfield holds x and z of one corner, then x and z of the opposite one. The modulo joins the
// last corner back to the first.
void PLP_TangibleUI::DrawPlayfieldBorder(s32 anAlpha) const
{
	if (!myLinks.myDrawGroundLine)
		return;
	const f32* p = myLinks.myPlayfield;
	const QC_Vector3f corners[4] = { { p[0], 0.0f, p[1] }, { p[2], 0.0f, p[1] }, { p[2], 0.0f, p[3] }, { p[0], 0.0f, p[3] } };
	const u32 color = locMarkerAlpha(myPlayfieldBorder.myColor, anAlpha);
	for (s32 i = 0; i < 4; ++i)
		myLinks.myDrawGroundLine(corners[i], corners[(i + 1) % 4], myPlayfieldBorder.myWidth, color, myPlayfieldBorder.mySurface);
}

void PLP_TangibleUI::DrawForestBorder(const QC_Vector3f& aPoint) const
{
	if (!myLinks.myForestCell || !myLinks.myDrawGroundLine)
		return;
	const s32 column = s32(aPoint.x / 3.0f);
	const s32 row = s32(aPoint.z / 3.0f);
	// Cells outside the grid count as open ground, so the link is never asked for them.
	const auto forest = [this](s32 aColumn, s32 aRow) {
		return aColumn >= 0 && aRow >= 0 && aColumn < locForestGridSize && aRow < locForestGridSize
			&& myLinks.myForestCell(aColumn, aRow) >= 128;
	};
	// Starts at 1 because each cell is compared with the one before it in its row and column.
	const s32 c0 = std::max(column - 8, 1);
	const s32 c1 = std::min(column + 8, 511);
	const s32 r0 = std::max(row - 8, 1);
	const s32 r1 = std::min(row + 8, 511);
	const f32 a = myForestBorder.myWidth * 0.5f;
	for (s32 r = r0; r < r1; ++r)
		for (s32 c = c0; c < c1; ++c)
		{
			const bool hereFlag = forest(c, r);
			const bool leftFlag = forest(c - 1, r);
			const bool upFlag = forest(c, r - 1);
			// Comparing only with the left and upper neighbours visits each shared edge once. A
			// cell equal to both has no border to draw.
			if (hereFlag == leftFlag && hereFlag == upFlag)
				continue;
			const f32 cx = 3.0f * f32(c);
			const f32 cz = 3.0f * f32(r);
			const f32 dx = aPoint.x - cx;
			const f32 dz = aPoint.z - cz;
			const f32 d = std::sqrt(dx * dx + dz * dz);
			// Fades with distance from the point: 0 gives 255, 12 gives 255 - 127 = 128, and 24 or
			// more gives 0.
			const s32 alpha = d >= locForestFadeDistance ? 0 : 255 - s32(d * 255.0f / locForestFadeDistance);
			const u32 color = locMarkerAlpha(myForestBorder.myColor, alpha);
			if (hereFlag != leftFlag)
			{
				QC_Vector3f from(cx - 1.5f, 0.0f, cz + 1.5f - a);
				QC_Vector3f to(cx - 1.5f, 0.0f, cz - 1.5f - a);
				// The ends are swapped so that the forest lies on the same side of every line's
				// direction, which keeps a texture with an inner and an outer side facing
				// consistently.
				if (hereFlag)
					std::swap(from, to);
				myLinks.myDrawGroundLine(from, to, myForestBorder.myWidth, color, myForestBorder.mySurface);
			}
			if (hereFlag != upFlag)
			{
				// The edge lies half a cell from the centre at 3 * c and is shortened by half the
				// line's width at both ends: with width 1 it runs from cx - 1 to cx + 1.
				QC_Vector3f from(cx + a - 1.5f, 0.0f, cz - 1.5f);
				QC_Vector3f to(cx + 1.5f - a, 0.0f, cz - 1.5f);
				if (hereFlag)
					std::swap(from, to);
				myLinks.myDrawGroundLine(from, to, myForestBorder.myWidth, color, myForestBorder.mySurface);
			}
		}
}

// ---------------------------------------------------------------------------
// The line-of-fire border

namespace
{
	// Height of a ring point: 2 above the ground or the water, whichever is higher. Terrain 5 with
	// water at 8 gives 10. The negated comparison also turns a NaN height into 0.
	f32 locMarkerGround(const PLP_TangibleUI::Links& someLinks, f32 anX, f32 aZ)
	{
		f32 height = someLinks.myTerrainHeight ? someLinks.myTerrainHeight(anX, aZ) : 0.0f;
		if (!(height > 0.0f))
			height = 0.0f;
		return std::max(height, someLinks.myWaterLevel) + 2.0f;
	}

	const PLP_Unit* locMarkerFirstAlive(const PLP_SquadContainer* someSquads, s32 aSquadId)
	{
		const PLP_PredefinedSquad* squad = someSquads ? someSquads->GetSquad(aSquadId) : nullptr;
		return squad ? squad->GetFirstAliveUnit() : nullptr;
	}
}

// Traces the ring for one unit: the first living member of the only selected squad, or a resident
// of the selected building, which takes precedence. Without a unit both lists end up empty and
// DrawLineOfFireBorder draws nothing.
void PLP_TangibleUI::BuildLineOfFireBorder()
{
	const PLP_Unit* unit = nullptr;
	if (myLinks.mySelection)
	{
		const std::vector<s32> squads = myLinks.mySelection->GetSquads();
		if (squads.size() == 1)
			unit = locMarkerFirstAlive(myLinks.mySquads, squads[0]);
	}
	// A selected garrison shoots from its building: the building's own shape
	// does not block its residents' shots while the ring is traced.
	PLP_Building* building = GetFirstSelectedBuilding();
	const PLP_Unit* resident = nullptr;
	if (building && building->GetSquadCount() > 0)
		if (const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(building->GetSquads()[0]) : nullptr;
			squad && squad->myUnitType && squad->myUnitType->IsSelectable())
			resident = squad->GetFirstAliveUnit();
	if (resident)
	{
		unit = resident;
		// Switched back at the end of this method, so an early return in between would leave the
		// building transparent to line tests.
		building->SetIgnoreLineTests(true);
	}

	myLineOfFireRing.clear();
	myLineOfFirePolyline.clear();
	if (unit)
	{
		const PLP_MultipleShooter* shooters = unit->GetMultipleShooter();
		const PLP_Shooter* weapon = shooters ? shooters->GetCurrentShooter() : nullptr;
		QC_Vector3f origin = unit->myPosition;
		if (weapon)
			origin.y = weapon->GetFirePosition().y;
		// Without a weapon or ammunition the range is 0 and all points fall on the unit's own
		// place.
		const f32 range = weapon && weapon->GetCurrentAmmo() ? weapon->GetCurrentAmmo()->myMaxRange * PLP_Shooter::ourWeaponRangeFactor : 0.0f;
		for (s32 j = 0; j < locRingPoints; ++j)
		{
			// Angle 0 points along +z and grows toward +x: point 9 has angle 1.57 and lies almost
			// exactly on +x.
			const f32 angle = f32(j) * locRingStep;
			const f32 x = origin.x + range * std::sin(angle);
			const f32 z = origin.z + range * std::cos(angle);
			RingPoint point{ QC_Vector3f(x, locMarkerGround(myLinks, x, z), z), angle };
			QC_Vector3f shortened;
			// On false the point stays at full range.
			if (TraceLineOfFire(origin, point.myPoint, shortened, 1, unit))
				point.myPoint = shortened;
			myLineOfFireRing.push_back(point);
		}
		RefineLineOfFireRing(*unit, origin, range);
	}

	if (resident)
		building->SetIgnoreLineTests(false);
}

// Adds points where the ring drops sharply between neighbours, so a blocked sector gets a closer
// outline. Each pass splits the worst gap and looks again, until none qualifies or the insertions
// run out; then the ring is flattened for drawing.
void PLP_TangibleUI::RefineLineOfFireRing(const PLP_Unit& aUnit, const QC_Vector3f& anOrigin, f32 aRange)
{
	const QC_Vector3f& centre = aUnit.myPosition;
	for (s32 insertions = 0; insertions < locMaxInsertions; ++insertions)
	{
		const size_t n = myLineOfFireRing.size();
		s32 best = -1;
		f32 bestT = 15.0f;
		// Written as i + 1 < n because n - 1 would wrap around for an empty ring.
		for (size_t i = 0; i + 1 < n; ++i)
		{
			const RingPoint& p = myLineOfFireRing[i];
			const RingPoint& q = myLineOfFireRing[i + 1];
			const f32 t = locMarkerDistance2(centre, p.myPoint) - locMarkerDistance2(centre, q.myPoint);
			// The difference is between squared distances: 50 followed by 40 gives 2500 - 1600 =
			// 900, well over 15. The angle limit is 1.5 degrees; a starting gap of about 10
			// degrees is halved at most three times, to about 1.25, so one cliff cannot be split
			// endlessly.
			if (t > bestT && std::fabs(locMarkerWrapPi(q.myAngle - p.myAngle)) > 0.02617994f)
			{
				bestT = t;
				best = s32(i);
			}
		}
		if (best < 0)
			break;
		const RingPoint& p = myLineOfFireRing[size_t(best)];
		const RingPoint& q = myLineOfFireRing[size_t(best) + 1];
		const f32 twoPi = 2.0f * std::numbers::pi_v<f32>;
		// The middle of the gap: neighbours at 0.174 and 0.349 give about 0.262.
		f32 angle = std::fmod(p.myAngle + std::fabs(locMarkerWrapPi(q.myAngle - p.myAngle)) * 0.5f, twoPi);
		if (angle < 0.0f)
			angle += twoPi;
		const f32 x = centre.x + aRange * std::sin(angle);
		const f32 z = centre.z + aRange * std::cos(angle);
		RingPoint point{ QC_Vector3f(x, locMarkerGround(myLinks, x, z), z), angle };
		QC_Vector3f shortened;
		if (TraceLineOfFire(anOrigin, point.myPoint, shortened, 2, &aUnit))
			point.myPoint = shortened;
		// The new point goes between its neighbours, keeping the ring in angular order. The
		// insertion can move the storage, so p and q must not be used after it.
		myLineOfFireRing.insert(myLineOfFireRing.begin() + (best + 1) % s32(n), point);
	}
	for (const RingPoint& point : myLineOfFireRing)
		myLineOfFirePolyline.insert(myLineOfFirePolyline.end(), { point.myPoint.x, point.myPoint.y, point.myPoint.z });
	// The ring is only working storage; drawing reads the polyline of x, y, z triples.
	myLineOfFireRing.clear();
}

// Looks for the farthest point toward the target that can be reached, trying shorter and shorter
// samples. Each sample takes the ground height at its own place, so a nearer one may be clear
// where a farther one is blocked. False means nothing beyond the origin was found or no trace link
// is set.
bool PLP_TangibleUI::TraceLineOfFire(const QC_Vector3f& anOrigin, const QC_Vector3f& aTarget, QC_Vector3f& anOut, u32 aFlags,
	const PLP_Unit* anIgnored) const
{
	if (!myLinks.myTraceSegment)
		return false;
	static const f32 fractions[4] = { 1.0f, 0.75f, 0.5f, 0.25f };
	bool foundFlag = false;
	QC_Vector3f best;
	f32 bestDistance2 = 0.0f;
	const auto candidate = [&](const QC_Vector3f& aPoint) {
		const f32 d2 = locMarkerDistance2(anOrigin, aPoint);
		if (d2 > bestDistance2)
		{
			bestDistance2 = d2;
			best = aPoint;
			foundFlag = true;
		}
	};
	for (f32 fraction : fractions)
	{
		const f32 x = anOrigin.x + (aTarget.x - anOrigin.x) * fraction;
		const f32 z = anOrigin.z + (aTarget.z - anOrigin.z) * fraction;
		const QC_Vector3f sample(x, locMarkerGround(myLinks, x, z), z);
		QC_Vector3f hit;
		const s32 kind = myLinks.myTraceSegment(anOrigin, sample, aFlags, anIgnored, hit);
		if (kind == TRACE_NONE)
		{
			// A clear sample ends the search, as the remaining ones are nearer. With a target at
			// 100, hits at 40 and 45 for the first two samples and a clear third one, the result
			// is 50.
			candidate(sample);
			break;
		}
		if (kind == TRACE_OBJECT)
		{
			// An object's hit point is final and overrides any candidate found by the longer
			// samples.
			anOut = hit;
			return true;
		}
		candidate(hit);
	}
	if (!foundFlag)
		return false;
	anOut = best;
	return true;
}

void PLP_TangibleUI::DrawLineOfFireBorder() const
{
	if (!myLinks.myDrawGroundLine)
		return;
	const size_t n = myLineOfFirePolyline.size() / 3;
	const u32 color = locMarkerAlpha(myLineOfFireBorder.myColor, 255);
	for (size_t i = 0; i < n; ++i)
	{
		// Joins the last point to the first, which also closes the small gap left by the ring's
		// step. With no points the loop never runs, so the modulo never sees zero.
		const size_t j = (i + 1) % n;
		const QC_Vector3f from(myLineOfFirePolyline[3 * i], myLineOfFirePolyline[3 * i + 1], myLineOfFirePolyline[3 * i + 2]);
		const QC_Vector3f to(myLineOfFirePolyline[3 * j], myLineOfFirePolyline[3 * j + 1], myLineOfFirePolyline[3 * j + 2]);
		myLinks.myDrawGroundLine(from, to, myLineOfFireBorder.myWidth, color, myLineOfFireBorder.mySurface);
	}
}
