// The mission state of a platoon that a single-player mission script told to
// hold ground: a circle (mission type 14) or a line of stripes (type 15),
// both target kind 7, optionally with target circles whose enemies it may
// fight while it ignores the rest. It keeps the units inside the area,
// spreads them over candidate positions prepared at its first update,
// fights enemies that come near, and stops units that chase targets
// outside the target circles. A target point whose position search failed
// is remembered (myBlockedPoints) for the life of the state, and enemies
// near one are no threat.
//
// A position (x, z) of (-1, -1) means none. Main thread only.
#pragma once

#include "PL_CAI_MilitaryBrain_Parameters.h"
#include "PL_CAI_Platoon_State.h"
#include "QC_Vector2f.h"

#include <vector>

class PL_CAI_Platoon_State_Hold_Area_SP : public PL_CAI_Platoon_State
{
public:
	static constexpr s32 ourKind = KIND_DEFAULT;
	// The stripe sampling caps: an estimate above ourMostSamples takes
	// ourMostSamples, one above ourManySamples takes ourManySamples.
	static constexpr f32 ourMostSamples = 500.0f;
	static constexpr f32 ourManySamples = 250.0f;
	// Enemies within this of a blocked point are ignored.
	static constexpr f32 ourBlockedPointRadius = 10.0f;
	// Most candidates a search is handed.
	static constexpr size_t ourSearchCandidates = 40;

	// One segment of the held line.
	struct Stripe
	{
		QC_Vector2f myStart;
		QC_Vector2f myEnd;
		QC_Vector2f myCentre;
		f32 myLength = 0.0f;
		// End minus start.
		QC_Vector2f myDirection;
		// The positions sampled along it at the first update.
		std::vector<QC_Vector2f> mySamples;
	};

	// Reads the mission's circle or line, its target circles and flags.
	PL_CAI_Platoon_State_Hold_Area_SP(PL_CAI_GameWrapper* aGameWrapper, PL_CAI_Platoon* aPlatoon);
	// With target circles the units fire at will again.
	~PL_CAI_Platoon_State_Hold_Area_SP() override;

	// Clears myHoldFlag, runs UpdateHoldAreaSP; true.
	bool ExecuteState() override;
	s32 UpdateState() override;
	// Type 15: inside some stripe's rectangle reaching a whole stripe length
	// along it and half the width across; type 14 with an area: inside the
	// circle; else true.
	bool IsPositionInArea(f32 anX, f32 aZ) override;

	void UpdateHoldAreaSP();
	// Whether the unit stands (or is bound) inside the held area.
	bool IsUnitInsideHoldArea(const PL_CAI_GameUnit& aUnit) const;
	void UpdateMovingStateSP();
	void UpdateExecuteStateSP();
	void CollectAreaThreats(std::vector<PL_CAI_GameUnit*>& anOut) const;
	void EngageThreats(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<PL_CAI_GameUnit*>& someThreats);
	// Units of someUnits that can fire at a threat from where they are (or
	// are going) attack it, unless moving, and leave the list.
	void AttackEnemiesInRange(const std::vector<PL_CAI_GameUnit*>& someThreats, std::vector<PL_CAI_GameUnit*>& someUnits);

	// The number of samples a line of total length aTotalLength and stripe
	// width aWidth asks for on a map of cell size aCellSize:
	// (W / c) x (S / c) / (4 c), above 500 taking 500, else above 250
	// taking 250.
	static f32 GetStripeSampleCount(f32 aWidth, f32 aTotalLength, f32 aCellSize);
	// The rectangle test around aCentre along aDirection: inside when the
	// direction is not zero, the distance along is below anAlong and the
	// distance across below anAcross.
	static bool IsInRectangle(const QC_Vector2f& aCentre, const QC_Vector2f& aDirection, f32 anAlong, f32 anAcross, const QC_Vector2f& aPoint);

	PL_CAI_Simple_Zone myZone = { -1.0f, -1.0f, -1.0f };
	std::vector<PL_CAI_Simple_Zone> myTargetCircles;
	bool myHasAreaFlag = false;
	std::vector<QC_Vector2f> myBlockedPoints;
	bool myFirstUpdateFlag = true;
	bool myHoldFlag = false;
	std::vector<Stripe> myStripes;
	f32 myStripeWidth = 0.0f;
	std::vector<QC_Vector2f> myCandidatePositions;
	// As points (x, 0, z): the platoon's nearness test reads them so.
	std::vector<QC_Vector3f> myStripeCentres;
	bool myUseSpreadOutPositions = false;
	bool myUseHeightAdv = false;
	bool myUseFlanking = false;

protected:
	// Its record: the first-update flag and the blocked points. The stripes
	// come from the mission again; a state past its first update makes its
	// candidate positions and stripe samples again from them.
	void WriteOwnRecordWords(std::vector<u32>& someWords) const override;
	[[nodiscard]] bool ReadOwnRecordWords(const u32*& aWord, const u32* anEnd) override;

private:
	// The position map's zone restriction (myZone) for the searches of one
	// EngageThreats.
	bool myRestrictionFlag = false;

	bool PrivIsLine() const;
	// The first update: units reset unless a load just restored orders,
	// candidates prepared.
	void PrivPrepare();
	// The candidate positions (circle) or stripe samples (line) of the area.
	void PrivPrepareCandidates();
	void PrivSampleStripes();
	// The candidates a search is handed: from the stripes (line) or from
	// myCandidatePositions (circle), at most ourSearchCandidates.
	std::vector<QC_Vector2f> PrivSearchCandidates(bool aSpreadOutFlag, bool aHeightFlag) const;
	// A search of the units' positions among someCandidates (none: the
	// position map's own search); positions (-1, -1, -1) for none.
	bool PrivSearch(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector2f>* someCandidates,
		const PL_CAI_PositionSetup::Rule& aSetup, const QC_Vector3f& aCentre, f32 aFarRadius, f32 aNearRadius, const QC_Vector3f* aReference,
		std::vector<QC_Vector3f>& somePositions);
	void PrivSendUnits(const std::vector<PL_CAI_GameUnit*>& someUnits, const std::vector<QC_Vector3f>& somePositions);
	void PrivSetFireBehaviour(const std::vector<PL_CAI_GameUnit*>& someUnits);
	void PrivRetreatFromForbiddenDestinations(bool aCandidateFlag);
	// Every unit's squad stops.
	void PrivStopSquads(const std::vector<PL_CAI_GameUnit*>& someUnits);
};
