// TVNP_FeedbackMarkerContainer: the ground markers that answer the user's
// orders (move, direction, follow, queue, denied, attack, enter, tactical
// aid, repair, bridge, pick-up, cover preview), fifteen marker types in a
// fixed order, each read from one member of the feedback marker data
// ("myVisualComponents" of the in-game input's settings).
//
// A type with a world model ("myMarkerMRB") is enabled; it keeps two arrays
// of instances, one for the world and one for the strategic map (its own
// "myMarkerMRBMegaMap", else the world model), grown in pairs on demand. An
// instance is shown at a position, radius and heading, fades out over the
// type's fade-out time and stays until it is shown again or hidden; the type
// counts as showing until its expiry time (the last show plus the fade-out
// time) passes. A disabled type shows nothing.
//
// Ownership: the container owns its instances (generic model effects of the
// effect context's world); without a visual world (headless runs) no
// instance can be made and nothing is ever shown, though the types and their
// values are read. The effect context must outlive the container. Main
// thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class Ice;
class PL3D_Rep;
class PLP_GenericModel;
struct PLP_EffectContext;

class TVNP_FeedbackMarkerContainer
{
public:
	enum Type : u32
	{
		MOVE = 0,
		MOVE_DIRECTION = 1,
		MOVE_FOLLOW = 2,
		MOVE_QUEUE = 3,
		DENIED = 4,
		ATTACK = 5,
		ATTACK_POSITION = 6,
		ATTACK_BUILDING = 7,
		ENTER_UNIT = 8,
		ENTER_BUILDING = 9,
		TA_PLACED = 10,
		REPAIR = 11,
		LAYBRIDGE = 12,
		LOAD_PICKUP_SPOT = 13,
		COVER_POSITION_PREVIEW = 14,
		NUM_TYPES = 15,
	};
	// The data member of each type, in type order.
	static const char* const ourMemberNames[NUM_TYPES];

	// One marker to show: a place, a radius (added to the type's radius
	// offset, the model's scale when above 0), a heading in radians and
	// whether the type's cover colour is used. The layout of a squad's move
	// target.
	struct Entry
	{
		QC_Vector3f myPosition;
		f32 myRadius = 0.0f;
		f32 myHeading = 0.0f;
		bool myCoverFlag = false;
	};

	// A marker type as read (its instances are the container's).
	struct MarkerType
	{
		std::string myModelFile;
		std::string myMegaMapModelFile;
		u32 myColor = 0;
		u32 myCoverColor = 0;
		f32 myFadeOutTime = 0.0f;
		f32 myRadiusOffset = 0.0f;
		f32 myHeightOffset = 0.0f;
		f32 myBlinkTime = 0.0f;
		f32 myBlinkFrequency = 0.0f;
		f32 myBlinkAlpha = 0.0f;
		bool myEnabledFlag = false;
		// Game time; showing while it is not before now.
		f32 myExpiryTime = 0.0f;
		std::vector<PLP_GenericModel*> myWorldInstances;
		std::vector<PLP_GenericModel*> myMegaMapInstances;
	};

	// Null when aData is null (logged "Cannot initialize feedback
	// markers."), when one of the fifteen members is missing (logged) or an
	// instance of an enabled type cannot be made.
	[[nodiscard]] static TVNP_FeedbackMarkerContainer* Create(const Ice* aData, const PLP_EffectContext& aContext);
	~TVNP_FeedbackMarkerContainer();
	TVNP_FeedbackMarkerContainer(const TVNP_FeedbackMarkerContainer&) = delete;
	TVNP_FeedbackMarkerContainer& operator=(const TVNP_FeedbackMarkerContainer&) = delete;

	// aRestartFlag hides every instance of the type first and uses instance
	// 0; otherwise the first free instance.
	void ShowMarker(u32 aType, bool aRestartFlag, const QC_Vector3f& aPosition, f32 aRadius, f32 aHeading, bool aCoverFlag);
	// aRestartFlag hides all and uses instances 0, 1, 2 ... for the entries;
	// otherwise each entry takes the first free instance.
	void ShowMarkers(u32 aType, bool aRestartFlag, const std::vector<Entry>& someEntries);
	// Expiry 0 and every instance of both arrays hidden.
	void HideAll(u32 aType);
	bool IsShowing(u32 aType) const;
	bool IsEnabled(u32 aType) const { return aType < NUM_TYPES && myTypes[aType].myEnabledFlag; }
	// The first instance of the active array that is missing, hidden or
	// faded away; the array's size when all are in use.
	u32 FirstFreeInstance(u32 aType) const;
	// The type's blink on another representation (when its blink time is
	// above 0).
	void BlinkModel(u32 aType, PL3D_Rep* aRep) const;

	// While the strategic map is open, markers go to its instances.
	void SetStrategicMapOpen(bool anOpenFlag) { myStrategicMapOpenFlag = anOpenFlag; }
	bool IsStrategicMapOpen() const { return myStrategicMapOpenFlag; }

	const MarkerType& GetType(u32 aType) const { return myTypes[aType < NUM_TYPES ? aType : 0]; }

private:
	explicit TVNP_FeedbackMarkerContainer(const PLP_EffectContext& aContext);
	[[nodiscard]] bool PrivReadType(MarkerType& aType, const Ice* aNode);
	// Grows both arrays in pairs to hold anIndex; false when an instance
	// cannot be made.
	[[nodiscard]] bool PrivGrow(MarkerType& aType, u32 anIndex);
	void PrivShowInstance(MarkerType& aType, u32 anIndex, const Entry& anEntry);
	static bool PrivIsFree(const PLP_GenericModel* anInstance);

	const PLP_EffectContext& myContext;
	MarkerType myTypes[NUM_TYPES];
	bool myStrategicMapOpenFlag = false;
};
