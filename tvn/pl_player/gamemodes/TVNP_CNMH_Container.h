// TVNP_CNMH_Container: the fortification zones of the perimeter points and
// the mission's offensive fortifications as the client shows them: the
// construction model of each phase (timer, dropper, abort), a position
// effect per fortification level while a perimeter point is selected or its
// build state changes (one effect delay apart, lowest level first), and the
// name, icon and progress of the structure being built.
//
// One a local player; every perimeter point reaches it through GetCurrent.
// Models are made, tested and faded through TVNP_ZoneModels (the effect
// container's generic models in the view); the container never owns them.
// Times are game seconds of the frame clock. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class Ice;
class TVNP_PerimeterPoint;

// What the zones need of the world: generic models and the ground.
class TVNP_ZoneModels
{
public:
	using Model = void*;
	virtual ~TVNP_ZoneModels() = default;
	// A generic model of aFile at aPosition facing aDirection for aTimeToLive
	// seconds (0: until removed); null when it cannot be made.
	virtual Model Create(const char* aFile, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 aTimeToLive) = 0;
	// Whether the model is still alive and not finished.
	virtual bool IsAlive(Model aModel) const = 0;
	// Fades the model out over aSeconds (0: at once) and marks it finished.
	virtual void Finish(Model aModel, f32 aSeconds) = 0;
	// The highest of the map's object top and height field at (x, z).
	virtual f32 GetGroundHeight(f32 anX, f32 aZ) const = 0;
};

class TVNP_CNMH_Container
{
public:
	enum Phase : s32
	{
		PHASE_NONE = 0,
		PHASE_TIMER = 1,
		PHASE_ARRIVAL = 2,
		PHASE_DELIVERY = 3,
	};
	static constexpr s32 NUM_TEAMS = 9;

	// A construction model of the fortification type.
	struct ModelFile
	{
		std::string myFile;
		f32 myTimeToLive = 0.0f;
	};
	struct Zone
	{
		s32 myId = 0;
		TVNP_PerimeterPoint* myPerimeterPoint = nullptr; // null for offensive zones
		s32 myPhase = PHASE_NONE;
		TVNP_ZoneModels::Model myModel = nullptr;
		bool myOffensiveFlag = false;
		QC_Vector3f myPosition;
		s32 myOffensiveIndex = -1;
		s32 myOwner = 0;
		ModelFile myTimer;
		ModelFile myDropper;
		s32 myUnit = -1;
		u8 myBuildPercentage = 255;
		s32 myLevel = 0;
		u32 myAgentTypes[NUM_TEAMS] = {};
		bool myShownFlag = false;
		bool mySelectedFlag = false;
		f32 myEffectTime = 0.0f;
		bool myBuildingFlag = false;
	};
	// The settings of "myPlayState.myFortificationInfo".
	struct Settings
	{
		f32 myTextOffset = 0.0f; // pixels, divided by the GUI's height by the reader
		std::string myEffectFiles[3]; // position effects of levels 1 to 3
		f32 myEffectDelay = 0.0f;
		f32 myStartStopDelay = 0.0f; // fade-out time of the effects
		f32 myUnfortifiedTime = 0.0f; // "myTimeBeforeConsiderUnfortified"
	};
	// The frame's view of the world the update needs.
	struct FrameState
	{
		bool myShowWorldMarkersFlag = true;
		bool myAssaultFlag = false;
		// Whether a zone's unit keeps its effect away (the unit exists and
		// is the local team's, or is flagged by its state).
		bool (*myUnitKeepsEffect)(s32 aUnit, void* aUser) = nullptr;
		void* myUser = nullptr;
	};
	// A progress text the HUD draws: the zone, its bar's fill (0..1).
	struct Progress
	{
		const Zone* myZone;
		f32 myFill;
	};

	explicit TVNP_CNMH_Container(TVNP_ZoneModels& aModels);
	~TVNP_CNMH_Container();
	TVNP_CNMH_Container(const TVNP_CNMH_Container&) = delete;
	TVNP_CNMH_Container& operator=(const TVNP_CNMH_Container&) = delete;
	// The local player's container (null when none).
	static TVNP_CNMH_Container* GetCurrent() { return ourCurrent; }

	// Reads the settings of aFortificationInfo; false without the node.
	[[nodiscard]] bool Init(const Ice* aFortificationInfo);
	const Settings& GetSettings() const { return mySettings; }
	Settings& GetSettings() { return mySettings; }

	// A defensive zone of the perimeter point at aPosition with the
	// construction models and agent types of its fortification type (given
	// by the caller; empty when the type is unknown). Null when the record
	// cannot be kept.
	Zone* AddZone(TVNP_PerimeterPoint* aPoint, s32 anId, s32 aLevel, const QC_Vector3f& aPosition, const ModelFile& aTimer,
		const ModelFile& aDropper, const u32* someAgentTypes);
	Zone* AddOffensiveZone(const QC_Vector3f& aPosition, s32 anId, s32 anIndex);
	void SetOffensiveOwner(s32 anId, s32 anOwner);
	Zone* FindZone(s32 anId) const;
	// The first zone of the perimeter point; null when none.
	Zone* FindZoneByPerimeterPoint(const TVNP_PerimeterPoint* aPoint) const;
	void Clear();

	// The phase events: the construction model of the phase shows.
	void StartTimer(s32 anId);
	void StartArrival(s32 anId);
	void StartDelivery(s32 anId);
	// The abort model of the zone's level (its file and time to live).
	void Abort(s32 anId, const ModelFile& anAbortModel);
	void UpdateBuildPercentage(s32 anId, s32 aPercentage, bool aFlag);
	void SetPerimeterPointSelected(TVNP_PerimeterPoint* aPoint, bool aFlag);
	void SetZoneUnit(s32 anId, s32 aUnit);
	void Update(const FrameState& aState);
	// The progress texts of the frame (zones selected or shown, owned by the
	// local team's active command point, between 1 and 99 per cent).
	std::vector<Progress> CollectTexts(s32 aLocalTeam) const;

	s32 GetZoneCount() const { return myZones.Count(); }
	const Zone& GetZone(s32 anIndex) const { return *myZones[anIndex]; }
	s32 GetActiveEffectCount() const { return s32(myActiveEffects.size()); }
	s32 GetPendingCount() const { return s32(myPending.size()); }

private:
	struct Pending
	{
		Zone* myZone;
		bool myForcedFlag;
	};
	struct ActiveEffect
	{
		s32 myZoneId;
		TVNP_ZoneModels::Model myModel;
	};

	void PrivShowConstructionModel(Zone& aZone);
	void PrivReplaceModel(Zone& aZone, const std::string& aFile, f32 aTimeToLive, f32 aLift);
	void PrivQueue(Zone& aZone, bool aForcedFlag);
	bool PrivHasActiveEffect(s32 aZoneId) const;
	void PrivFinishEffectsOf(s32 aZoneId, f32 aSeconds);
	void PrivHandlePending(const FrameState& aState, f32 aNow);

	static inline TVNP_CNMH_Container* ourCurrent = nullptr;

	TVNP_ZoneModels& myModels;
	QC_GrowingArray<Zone*> myZones; // owned
	std::vector<Pending> myPending;
	std::vector<ActiveEffect> myActiveEffects;
	std::vector<std::pair<TVNP_PerimeterPoint*, bool>> mySelected;
	Settings mySettings;
};
