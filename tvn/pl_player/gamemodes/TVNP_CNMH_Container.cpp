/*
 * Turns fortification events into models and effects in the world, and into progress texts. Phase
 * events swap a zone's construction model at once, while selection, unit and build events queue
 * position effects in myPending. Update, run each frame, ends outdated effects and then starts the
 * queued ones that are due, moving them to myActiveEffects. Pending entries hold raw zone
 * pointers, so the queue must be emptied whenever zones are deleted; active effects hold zone ids
 * instead. CollectTexts only reads the flags and percentages the events and Update leave behind.
 */
#include "TVNP_CNMH_Container.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_PerimeterPoint.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The construction models face the map's middle (768, 768) from above.
	QC_Vector3f locFacing(const QC_Vector3f& aPosition, f32 aHeight)
	{
		// Aims from the model at the middle on height 0. A model 100 high at (768, 668) gets (0,
		// -100, 100), scaled to about (0, -0.71, 0.71). The length is zero only at the middle on
		// height 0, where the zero vector is returned undivided.
		QC_Vector3f direction(768.0f - aPosition.x, -aHeight, 768.0f - aPosition.z);
		const f32 length = direction.Length();
		return length > 0.0f ? direction * (1.0f / length) : direction;
	}

	f32 locNow()
	{
		return QI_Time::ourCurrentTime;
	}
}

TVNP_CNMH_Container::TVNP_CNMH_Container(TVNP_ZoneModels& aModels)
	: myModels(aModels)
{
	(void)myZones.Init(4, 1);
	// The first container made stays current; a later one does not replace it, and the destructor
	// resets the pointer only for the one that holds it.
	if (!ourCurrent)
		ourCurrent = this;
}

TVNP_CNMH_Container::~TVNP_CNMH_Container()
{
	Clear();
	if (ourCurrent == this)
		ourCurrent = nullptr;
}

bool TVNP_CNMH_Container::Init(const Ice* aFortificationInfo)
{
	// Without the node the settings keep their former values.
	if (!aFortificationInfo)
		return false;
	mySettings.myTextOffset = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFortificationTextPixelOffset", aFortificationInfo);
	const char* const effects[3] = {"myFortificationPositionEffect1", "myFortificationPositionEffect2", "myFortificationPositionEffect3"};
	for (s32 i = 0; i < 3; ++i)
	{
		// A missing entry becomes an empty name, which PrivHandlePending reads as no effect for
		// that level.
		const char* file = Ice::GetMemberValue(aFortificationInfo, effects[i], Ice::FAIL_SILENT);
		mySettings.myEffectFiles[i] = file ? file : "";
	}
	mySettings.myEffectDelay = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFortificationPositionEffectDelay", aFortificationInfo);
	mySettings.myStartStopDelay =
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myFortificationPositionStartStopDelay", aFortificationInfo);
	mySettings.myUnfortifiedTime = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myTimeBeforeConsiderUnfortified", aFortificationInfo);
	return true;
}

// The container owns the zone once the array has accepted it; if not, the zone is deleted here and
// the caller gets null. Without someAgentTypes the types stay 0, otherwise it must hold NUM_TEAMS
// entries.
TVNP_CNMH_Container::Zone* TVNP_CNMH_Container::AddZone(TVNP_PerimeterPoint* aPoint, s32 anId, s32 aLevel,
	const QC_Vector3f& aPosition, const ModelFile& aTimer, const ModelFile& aDropper, const u32* someAgentTypes)
{
	Zone* zone = new Zone;
	zone->myId = anId;
	zone->myPerimeterPoint = aPoint;
	zone->myPosition = aPosition;
	zone->myLevel = aLevel;
	zone->myTimer = aTimer;
	zone->myDropper = aDropper;
	for (s32 team = 0; someAgentTypes && team < NUM_TEAMS; ++team)
		zone->myAgentTypes[team] = someAgentTypes[team];
	if (!myZones.Add(zone))
	{
		delete zone;
		return nullptr;
	}
	return zone;
}

// The zone keeps level 0 and no perimeter point, so it never gets a position effect or a progress
// text.
TVNP_CNMH_Container::Zone* TVNP_CNMH_Container::AddOffensiveZone(const QC_Vector3f& aPosition, s32 anId, s32 anIndex)
{
	Zone* zone = new Zone;
	zone->myId = anId;
	zone->myOffensiveFlag = true;
	zone->myPosition = aPosition;
	zone->myOffensiveIndex = anIndex;
	if (!myZones.Add(zone))
	{
		delete zone;
		return nullptr;
	}
	return zone;
}

void TVNP_CNMH_Container::SetOffensiveOwner(s32 anId, s32 anOwner)
{
	if (Zone* zone = FindZone(anId))
		zone->myOwner = anOwner;
}

// Ids are not checked when zones are added; with duplicates the first one added wins.
TVNP_CNMH_Container::Zone* TVNP_CNMH_Container::FindZone(s32 anId) const
{
	for (Zone* zone : myZones)
	{
		if (zone->myId == anId)
			return zone;
	}
	return nullptr;
}

TVNP_CNMH_Container::Zone* TVNP_CNMH_Container::FindZoneByPerimeterPoint(const TVNP_PerimeterPoint* aPoint) const
{
	for (Zone* zone : myZones)
	{
		// Offensive zones have a null point too, so a null aPoint must not match them.
		if (aPoint && zone->myPerimeterPoint == aPoint)
			return zone;
	}
	return nullptr;
}

// Deletes the zones along with everything that points at them; the settings stay. Zone pointers
// handed out earlier are invalid afterwards.
void TVNP_CNMH_Container::Clear()
{
	myZones.DeleteAll();
	myZones.Clear();
	myPending.clear();
	myActiveEffects.clear();
	mySelected.clear();
}

// Finishes the zone's old model at once and puts the new one on the ground, raised by aLift. The
// facing is worked out from the raised height. If Create returns null, the zone is left without a
// model.
void TVNP_CNMH_Container::PrivReplaceModel(Zone& aZone, const std::string& aFile, f32 aTimeToLive, f32 aLift)
{
	const f32 ground = myModels.GetGroundHeight(aZone.myPosition.x, aZone.myPosition.z) + aLift;
	if (aZone.myModel)
		myModels.Finish(aZone.myModel, 0.0f);
	const QC_Vector3f position(aZone.myPosition.x, ground, aZone.myPosition.z);
	aZone.myModel = myModels.Create(aFile.c_str(), position, locFacing(aZone.myPosition, ground), aTimeToLive);
}

void TVNP_CNMH_Container::PrivShowConstructionModel(Zone& aZone)
{
	// An offensive zone names no model; a defensive one the timer's while
	// the timer runs and the goods are delivered, the dropper's between.
	if (aZone.myOffensiveFlag)
	{
		PrivReplaceModel(aZone, std::string(), 0.0f, 0.0f);
		return;
	}
	const ModelFile* model = nullptr;
	if (aZone.myPhase == PHASE_TIMER || aZone.myPhase == PHASE_DELIVERY)
		model = &aZone.myTimer;
	else if (aZone.myPhase == PHASE_ARRIVAL)
		model = &aZone.myDropper;
	// With no model named for the phase, the one of the previous phase stays up.
	if (!model || model->myFile.empty())
		return;
	PrivReplaceModel(aZone, model->myFile, model->myTimeToLive, 0.0f);
}

void TVNP_CNMH_Container::StartTimer(s32 anId)
{
	if (Zone* zone = FindZone(anId))
	{
		zone->myPhase = PHASE_TIMER;
		PrivShowConstructionModel(*zone);
	}
}

void TVNP_CNMH_Container::StartArrival(s32 anId)
{
	if (Zone* zone = FindZone(anId))
	{
		zone->myPhase = PHASE_ARRIVAL;
		// Ends the build state: Update stops timing the zone out, and deselecting its point fades
		// its effects again, until the next UpdateBuildPercentage.
		zone->myBuildingFlag = false;
		PrivShowConstructionModel(*zone);
	}
}

void TVNP_CNMH_Container::StartDelivery(s32 anId)
{
	if (Zone* zone = FindZone(anId))
	{
		zone->myPhase = PHASE_DELIVERY;
		zone->myBuildingFlag = false;
		PrivShowConstructionModel(*zone);
	}
}

// Swaps the model only; the zone's phase stays as it was. The abort model stands 15 units above
// the ground.
void TVNP_CNMH_Container::Abort(s32 anId, const ModelFile& anAbortModel)
{
	if (Zone* zone = FindZone(anId))
		PrivReplaceModel(*zone, anAbortModel.myFile, anAbortModel.myTimeToLive, 15.0f);
}

// Duplicates are allowed: once one entry has started an effect, PrivHandlePending drops the others
// of that zone.
void TVNP_CNMH_Container::PrivQueue(Zone& aZone, bool aForcedFlag)
{
	myPending.push_back(Pending{&aZone, aForcedFlag});
}

void TVNP_CNMH_Container::UpdateBuildPercentage(s32 anId, s32 aPercentage, bool aFlag)
{
	Zone* zone = FindZone(anId);
	if (!zone)
		return;
	if (zone->myPerimeterPoint)
	{
		zone->myPerimeterPoint->myZoneFlag = aFlag;
		// Each report restarts the myUnfortifiedTime period that Update measures.
		zone->myPerimeterPoint->myTimeStamp = locNow();
	}
	// Clamped to fit the u8: 300 becomes 255 and -5 becomes 0, both outside the 1 to 99 that
	// CollectTexts shows.
	zone->myBuildPercentage = u8(std::clamp(aPercentage, 0, 255));
	zone->myShownFlag = aFlag;
	for (Zone* other : myZones)
	{
		// All levels of the same point are marked as building, though only the reported zone gets
		// the percentage and shown flag. The null test keeps an offensive zone from matching every
		// other offensive one.
		if (other == zone || (zone->myPerimeterPoint && other->myPerimeterPoint == zone->myPerimeterPoint))
		{
			other->myBuildingFlag = true;
			PrivQueue(*other, true);
		}
	}
}

// A finished effect still counts until Update removes its entry.
bool TVNP_CNMH_Container::PrivHasActiveEffect(s32 aZoneId) const
{
	return std::any_of(myActiveEffects.begin(), myActiveEffects.end(), [aZoneId](const ActiveEffect& anEffect) {
		return anEffect.myZoneId == aZoneId;
	});
}

// The entries stay in the list; Update erases them once their models are no longer alive.
void TVNP_CNMH_Container::PrivFinishEffectsOf(s32 aZoneId, f32 aSeconds)
{
	for (const ActiveEffect& effect : myActiveEffects)
	{
		if (effect.myZoneId == aZoneId && myModels.IsAlive(effect.myModel))
			myModels.Finish(effect.myModel, aSeconds);
	}
}

void TVNP_CNMH_Container::SetPerimeterPointSelected(TVNP_PerimeterPoint* aPoint, bool aFlag)
{
	const f32 now = locNow();
	for (Zone* zone : myZones)
	{
		if (!aPoint || zone->myPerimeterPoint != aPoint)
			continue;
		zone->mySelectedFlag = aFlag;
		if (aFlag)
		{
			// Lower levels held by a unit come first: the effects appear one
			// delay apart from the lowest free level up.
			s32 lower = 0;
			for (const Zone* other : myZones)
				lower += other != zone && other->myPerimeterPoint == aPoint && other->myUnit >= 0 && other->myLevel < zone->myLevel ? 1 : 0;
			// With a delay of 0.5 and no units, levels 1, 2 and 3 start at 0, 0.5 and 1 second. If
			// a unit holds level 1, level 2 starts at once (2 - 1 - 1 = 0) and level 3 after 0.5.
			zone->myEffectTime = now + f32(zone->myLevel - lower - 1) * mySettings.myEffectDelay;
			PrivQueue(*zone, false);
			continue;
		}
		// Only entries queued by selection are withdrawn; forced ones from a build report keep
		// waiting.
		myPending.erase(std::remove_if(myPending.begin(), myPending.end(),
							[zone](const Pending& aPending) { return aPending.myZone == zone && !aPending.myForcedFlag; }),
			myPending.end());
		// While the zone is being built and its point is flagged, the effects outlive the
		// deselection; Update ends them later.
		if (!(zone->myBuildingFlag && aPoint->myZoneFlag))
			PrivFinishEffectsOf(zone->myId, mySettings.myStartStopDelay);
	}
	// One entry per point remembers its last selection state, which SetZoneUnit looks up.
	for (auto& selected : mySelected)
	{
		if (selected.first == aPoint)
		{
			selected.second = aFlag;
			return;
		}
	}
	mySelected.emplace_back(aPoint, aFlag);
}

// A change of unit ends the zone's live effect at once. If there was none and the point is
// selected, a new effect is queued without delay, so it can return when a unit leaves.
void TVNP_CNMH_Container::SetZoneUnit(s32 anId, s32 aUnit)
{
	Zone* zone = FindZone(anId);
	if (!zone)
		return;
	zone->myUnit = aUnit;
	bool finishedFlag = false;
	for (const ActiveEffect& effect : myActiveEffects)
	{
		if (effect.myZoneId == anId && myModels.IsAlive(effect.myModel))
		{
			myModels.Finish(effect.myModel, 0.0f);
			finishedFlag = true;
		}
	}
	if (finishedFlag)
		return;
	for (const auto& selected : mySelected)
	{
		if (selected.first == zone->myPerimeterPoint && selected.second)
		{
			zone->myEffectTime = locNow();
			PrivQueue(*zone, false);
			return;
		}
	}
}

void TVNP_CNMH_Container::PrivHandlePending(const FrameState& aState, f32 aNow)
{
	// Runs backwards so that erasing entry i does not shift the entries still to be visited.
	for (s32 i = s32(myPending.size()) - 1; i >= 0; --i)
	{
		const Pending pending = myPending[size_t(i)];
		Zone& zone = *pending.myZone;
		if (!((zone.mySelectedFlag && aNow >= zone.myEffectTime) || pending.myForcedFlag))
			continue;
		// The entry stays queued and is tried again each frame, so the effect appears once the
		// unit no longer keeps it away.
		if (zone.myUnit >= 0 && aState.myUnitKeepsEffect && aState.myUnitKeepsEffect(zone.myUnit, aState.myUser))
			continue;
		if (PrivHasActiveEffect(zone.myId))
		{
			myPending.erase(myPending.begin() + i);
			continue;
		}
		// A forced entry waits here until a build report sets the point's flag.
		if (pending.myForcedFlag && zone.myPerimeterPoint && !zone.myPerimeterPoint->myZoneFlag)
			continue;
		// Levels 1 to 3 map to files 0 to 2. For any other level, an empty name or a failed
		// Create, the entry is still removed below and not retried.
		if (zone.myLevel >= 1 && zone.myLevel <= 3 && !mySettings.myEffectFiles[zone.myLevel - 1].empty())
		{
			const f32 ground = myModels.GetGroundHeight(zone.myPosition.x, zone.myPosition.z);
			const QC_Vector3f position(zone.myPosition.x, ground, zone.myPosition.z);
			TVNP_ZoneModels::Model model =
				myModels.Create(mySettings.myEffectFiles[zone.myLevel - 1].c_str(), position, QC_Vector3f(0.0f, 0.0f, 1.0f), 0.0f);
			if (model)
				myActiveEffects.push_back(ActiveEffect{zone.myId, model});
		}
		myPending.erase(myPending.begin() + i);
	}
}

void TVNP_CNMH_Container::Update(const FrameState& aState)
{
	const f32 now = locNow();
	for (Zone* zone : myZones)
	{
		// With a stamp of 100 and an unfortified time of 20, the text is hidden once the clock
		// passes 120, unless the zone is selected.
		if (zone->myBuildingFlag && !zone->mySelectedFlag && zone->myPerimeterPoint
			&& now > zone->myPerimeterPoint->myTimeStamp + mySettings.myUnfortifiedTime)
			zone->myShownFlag = false;
	}
	// With world markers off, live effects are finished now and their entries erased on a later
	// pass. The early return leaves myPending alone, so waiting effects can start when the markers
	// are back.
	if (!aState.myShowWorldMarkersFlag)
	{
		for (size_t i = 0; i < myActiveEffects.size();)
		{
			if (myModels.IsAlive(myActiveEffects[i].myModel))
			{
				myModels.Finish(myActiveEffects[i].myModel, 0.0f);
				++i;
			}
			else
				myActiveEffects.erase(myActiveEffects.begin() + s64(i));
		}
		return;
	}
	for (size_t i = 0; i < myActiveEffects.size();)
	{
		if (!myModels.IsAlive(myActiveEffects[i].myModel))
		{
			myActiveEffects.erase(myActiveEffects.begin() + s64(i));
			continue;
		}
		const Zone* zone = FindZone(myActiveEffects[i].myZoneId);
		const TVNP_PerimeterPoint* point = zone ? zone->myPerimeterPoint : nullptr;
		// Stale means an unselected zone under construction whose last report is too old or whose
		// point has lost its flag.
		const bool staleFlag = zone && zone->myBuildingFlag && !zone->mySelectedFlag && point
			&& (now > point->myTimeStamp + mySettings.myUnfortifiedTime || !point->myZoneFlag);
		// The entry is kept for now; a later Update finds the model dead and erases it above.
		if (staleFlag || (point && !point->myActiveFlag))
			myModels.Finish(myActiveEffects[i].myModel, 0.0f);
		++i;
	}
	// An assault drops all waiting effects, forced ones included, but leaves the running ones.
	if (aState.myAssaultFlag)
		myPending.clear();
	else
		PrivHandlePending(aState, now);
}

std::vector<TVNP_CNMH_Container::Progress> TVNP_CNMH_Container::CollectTexts(s32 aLocalTeam) const
{
	std::vector<Progress> texts;
	for (const Zone* zone : myZones)
	{
		if (!zone->mySelectedFlag && !zone->myShownFlag)
			continue;
		const TVNP_CommandPoint* point = zone->myPerimeterPoint ? &zone->myPerimeterPoint->GetCommandPoint() : nullptr;
		if (!point || point->GetOwner() != aLocalTeam || !point->IsActive())
			continue;
		// Leaves out structures not begun or complete, and the initial 255 of a zone without a
		// report.
		if (zone->myBuildPercentage < 1 || zone->myBuildPercentage > 99)
			continue;
		// 45 per cent gives a fill of 0.45. The zone pointer is valid only until Clear.
		texts.push_back(Progress{zone, f32(zone->myBuildPercentage) * 0.01f});
	}
	return texts;
}
